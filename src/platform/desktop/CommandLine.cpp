#include "platform/desktop/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/foundation/URL.h"

namespace platform::desktop {

namespace {

using Request = CommandLineOptions::Request;

constexpr const char* kPlayerIdVariable = "INTRANET_PUSH_PLAYER_ID";
constexpr const char* kPermissionVariable = "INTRANET_PUSH_PERMISSION";
// Where a start's requests travel to the running app, beside the options GApplication keeps.
constexpr const char* kRequestsKey = "requests";
constexpr const char* kUniversalLink = "universal-link";
constexpr const char* kNotificationOpened = "notification-opened";

constexpr const char* kSummary =
    "Shows the firm's intranet in a window. Each ADDRESS is a universal link: an http or https\n"
    "address of the app's own server, opened in the app.";
constexpr const char* kDescription =
    "By default the web views keep their website data in the user's data and cache folders\n"
    "(XDG_DATA_HOME and XDG_CACHE_HOME), under the app's identifier. The variables\n"
    "INTRANET_PUSH_PLAYER_ID and INTRANET_PUSH_PERMISSION set what their options set; an option\n"
    "given wins.\n"
    "\n"
    "A second start hands its addresses and notifications to the running app (found on the\n"
    "session bus) and ends. Each of them replaces the window's page, so of one start's requests\n"
    "only the last one is opened. A start with an address that is not of the app's server exits\n"
    "with status 1, the first start when the app ends.";

std::optional<bool> permissionAnswer(std::string_view text) {
  if (text == "accept")
    return true;
  if (text == "refuse")
    return false;
  return std::nullopt;
}

bool isWebAddress(const std::string& text) {
  const auto url = URL::fromString(text);
  return url && (url->scheme() == "http" || url->scheme() == "https") && url->host();
}

// The argument that a message of GLib's option parser names, found through GLib's own wording
// of that message in the user's language.
std::optional<std::string> argumentNamedIn(const std::string& message, const char* wording) {
  const std::string translated = g_dgettext("glib20", wording);
  const size_t slot = translated.find("%s");
  if (slot == std::string::npos)
    return std::nullopt;
  const std::string before = translated.substr(0, slot);
  const std::string after = translated.substr(slot + 2);
  if (message.size() < before.size() + after.size() || !message.starts_with(before) ||
      !message.ends_with(after)) {
    return std::nullopt;
  }
  return message.substr(before.size(), message.size() - before.size() - after.size());
}

// The program's messages for what GLib's parser refuses by itself.
std::string refusalFor(const GError& error) {
  if (error.domain == G_OPTION_ERROR && error.code == G_OPTION_ERROR_UNKNOWN_OPTION) {
    if (const auto argument = argumentNamedIn(error.message, "Unknown option %s"))
      return "Unknown option " + argument->substr(0, argument->find('=')) + " (see --help)";
  }
  if (error.domain == G_OPTION_ERROR && error.code == G_OPTION_ERROR_BAD_VALUE) {
    if (const auto option = argumentNamedIn(error.message, "Missing argument for %s"))
      return "The option " + *option + " needs a value (see --help)";
  }
  return error.message;
}

gboolean readAddress(const char*, const char* value, gpointer, GError** error);
gboolean readNotificationOpened(const char*, const char* value, gpointer, GError** error);

// The program's options. GApplication keeps the plain ones in the options of the start's
// command line. Addresses and opened notifications are requests whose order counts (only a
// start's last one is opened), which those options cannot keep, so callbacks keep them in
// order. Values are taken byte for byte, as given: GLib would otherwise convert them from the
// locale's character set and refuse an address or JSON text that does not convert.
const GOptionEntry kEntries[] = {
    {kNotificationOpened, 0, G_OPTION_FLAG_FILENAME, G_OPTION_ARG_CALLBACK,
     reinterpret_cast<gpointer>(&readNotificationOpened),
     "The user opened a push notification with this additional data (a JSON object)", "JSON"},
    {"push-player-id", 0, 0, G_OPTION_ARG_FILENAME, nullptr,
     "The push service's player identifier of this device", "ID"},
    {"push-permission", 0, 0, G_OPTION_ARG_FILENAME, nullptr,
     "The user's answer to the push permission prompt (default: accept)", "accept|refuse"},
    {"bundle", 0, 0, G_OPTION_ARG_FILENAME, nullptr,
     "The app bundle folder: resources, Info.json (default: the program's own folder)", "DIR"},
    {"data-dir", 0, 0, G_OPTION_ARG_FILENAME, nullptr,
     "Keep the web views' cookies, storage and cache in DIR", "DIR"},
    {"ephemeral", 0, 0, G_OPTION_ARG_NONE, nullptr,
     "Keep no cookies, storage or cache beyond this run (for tests and benchmarks)", nullptr},
    {G_OPTION_REMAINING, 0, G_OPTION_FLAG_FILENAME, G_OPTION_ARG_CALLBACK,
     reinterpret_cast<gpointer>(&readAddress), nullptr, "[ADDRESS…]"},
    {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr}};

bool takesSeparateValue(const std::string& argument) {
  return std::any_of(std::begin(kEntries), std::end(kEntries), [&](const GOptionEntry& entry) {
    return entry.long_name != nullptr && entry.arg != G_OPTION_ARG_NONE &&
           argument == std::string("--") + entry.long_name;
  });
}

// One start's command line, read while GApplication runs the application on it.
class Reader {
 public:
  Reader(GApplication* application, int argc, char** argv,
         const CommandLineEnvironment& environment, const CommandLineStart& start)
      : application_(application),
        argc_(argc),
        argv_(argv),
        program_(argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "Intranet"),
        environment_(environment),
        start_(start) {
    g_application_add_main_option_entries(application, kEntries);
    g_application_set_option_context_summary(application, kSummary);
    g_application_set_option_context_description(application, kDescription);
    // A group of no options of its own, for the hooks that GApplication's main group has no
    // room for: GLib calls them before and after it reads the arguments, and when it refuses
    // them.
    GOptionGroup* hooks = g_option_group_new("intranet", "", "", this, nullptr);
    g_option_group_set_parse_hooks(hooks, &Reader::onParseStart, &Reader::onParseEnd);
    g_option_group_set_error_hook(hooks, &Reader::onParseError);
    g_application_add_option_group(application, hooks);
    localOptionsHandler_ = g_signal_connect(application, "handle-local-options",
                                            G_CALLBACK(&Reader::onLocalOptions), this);
  }

  ~Reader() { g_signal_handler_disconnect(application_, localOptionsHandler_); }

  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  int run() {
    const int status = g_application_run(application_, argc_, argv_);
    // GApplication ends a start whose arguments its parser refused with a status of its own.
    return refusal_.empty() ? status : kCommandLineUsageStatus;
  }

  // GApplication gives the callbacks of its main options no data of their own, so they reach
  // the command line being read through this.
  static Reader* reading;

  gboolean add(Request request) {
    options_.requests.push_back(std::move(request));
    return TRUE;
  }

  gboolean refuse(std::string reason, GError** error) {
    refusal_ = std::move(reason);
    g_set_error_literal(error, G_OPTION_ERROR, G_OPTION_ERROR_BAD_VALUE, refusal_.c_str());
    return FALSE;
  }

 private:
  static gboolean onParseStart(GOptionContext*, GOptionGroup*, gpointer self, GError** error) {
    reading = static_cast<Reader*>(self);
    return reading->readEnvironment(error) && reading->checkEphemeralHasNoValue(error);
  }

  static gboolean onParseEnd(GOptionContext*, GOptionGroup*, gpointer, GError**) {
    reading = nullptr;
    return TRUE;
  }

  static void onParseError(GOptionContext*, GOptionGroup*, gpointer self, GError** error) {
    reading = nullptr;
    auto* reader = static_cast<Reader*>(self);
    if (reader->refusal_.empty())
      reader->refusal_ = refusalFor(**error);
    // GApplication reports the error and ends the start; it reads as the program's others do.
    g_clear_error(error);
    g_set_error(error, G_OPTION_ERROR, G_OPTION_ERROR_FAILED, "%s: %s", reader->program_.c_str(),
                reader->refusal_.c_str());
  }

  static gint onLocalOptions(GApplication*, GVariantDict* options, gpointer self) {
    return static_cast<Reader*>(self)->finish(options);
  }

  // The variables first, so that the options given win over them.
  gboolean readEnvironment(GError** error) {
    if (const auto id = environment_(kPlayerIdVariable); id && !id->empty())
      options_.pushPlayerId = *id;
    if (const auto answer = environment_(kPermissionVariable); answer && !answer->empty()) {
      const auto accepted = permissionAnswer(*answer);
      if (!accepted) {
        return refuse(std::string(kPermissionVariable) +
                          " must be \"accept\" or \"refuse\", not \"" + *answer + "\"",
                      error);
      }
      options_.pushPermissionAccepted = *accepted;
    }
    return TRUE;
  }

  // GLib takes --ephemeral=VALUE for --ephemeral, as it does for any option without a value,
  // and has no way to refuse it. A value there is a mistake the program has always pointed
  // out, so this one check is made here, on the arguments as GLib reads them: options up to
  // "--", an option that takes a value followed by it.
  gboolean checkEphemeralHasNoValue(GError** error) {
    for (int i = 1; i < argc_; ++i) {
      const std::string argument = argv_[i];
      if (argument == "--")
        break;
      if (argument.starts_with("--ephemeral="))
        return refuse("The option --ephemeral takes no value", error);
      if (takesSeparateValue(argument))
        ++i;
    }
    return TRUE;
  }

  // The options GApplication kept, checked; then the start goes on as its caller says.
  int finish(GVariantDict* options) {
    const auto value = [options](const char* option) -> std::optional<std::string> {
      const char* bytes = nullptr;
      if (!g_variant_dict_lookup(options, option, "^&ay", &bytes))
        return std::nullopt;
      return std::string(bytes);
    };
    if (const auto folder = value("bundle")) {
      if (folder->empty())
        return refuseStart("The option --bundle needs a folder");
      options_.bundle = *folder;
    }
    if (const auto folder = value("data-dir")) {
      if (folder->empty())
        return refuseStart("The option --data-dir needs a folder");
      options_.websiteDataFolder = *folder;
    }
    if (const auto id = value("push-player-id")) {
      if (id->empty())
        return refuseStart("The option --push-player-id needs an identifier");
      options_.pushPlayerId = *id;
    }
    if (const auto answer = value("push-permission")) {
      const auto accepted = permissionAnswer(*answer);
      if (!accepted)
        return refuseStart("--push-permission must be \"accept\" or \"refuse\", not \"" + *answer +
                           "\"");
      options_.pushPermissionAccepted = *accepted;
    }
    gboolean ephemeral = FALSE;
    options_.ephemeral = g_variant_dict_lookup(options, "ephemeral", "b", &ephemeral) && ephemeral;
    if (options_.ephemeral && options_.websiteDataFolder)
      return refuseStart("The options --ephemeral and --data-dir exclude each other");

    GVariantBuilder requests;
    g_variant_builder_init(&requests, G_VARIANT_TYPE("a(ss)"));
    for (const auto& request : options_.requests) {
      if (request.kind == Request::Kind::universalLink)
        g_variant_builder_add(&requests, "(ss)", kUniversalLink, request.address.c_str());
      else
        g_variant_builder_add(&requests, "(ss)", kNotificationOpened,
                              request.additionalData.dump().c_str());
    }
    g_variant_dict_insert_value(options, kRequestsKey, g_variant_builder_end(&requests));
    return start_(options_);
  }

  int refuseStart(std::string reason) {
    refusal_ = std::move(reason);
    g_printerr("%s: %s\n", program_.c_str(), refusal_.c_str());
    return kCommandLineUsageStatus;
  }

  GApplication* application_;
  int argc_;
  char** argv_;
  std::string program_;
  const CommandLineEnvironment& environment_;
  const CommandLineStart& start_;
  gulong localOptionsHandler_ = 0;
  CommandLineOptions options_;
  // Why the command line was refused; empty while it is not.
  std::string refusal_;
};

Reader* Reader::reading = nullptr;

gboolean readAddress(const char*, const char* value, gpointer, GError** error) {
  const std::string address = value;
  if (!isWebAddress(address)) {
    return Reader::reading->refuse(
        "Unexpected argument \"" + address + "\": give an http or https address", error);
  }
  return Reader::reading->add({Request::Kind::universalLink, address, {}});
}

gboolean readNotificationOpened(const char*, const char* value, gpointer, GError** error) {
  const std::string text = value;
  auto data = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (data.is_discarded())
    return Reader::reading->refuse("The value of --notification-opened is not valid JSON: " + text,
                                   error);
  if (!data.is_object()) {
    return Reader::reading->refuse(
        "The value of --notification-opened must be a JSON object, not " + text, error);
  }
  return Reader::reading->add({Request::Kind::notificationOpened, {}, std::move(data)});
}

}  // namespace

int runWithCommandLine(GApplication* application, int argc, char** argv,
                       const CommandLineEnvironment& environment, const CommandLineStart& start) {
  return Reader(application, argc, argv, environment, start).run();
}

std::vector<Request> commandLineRequests(GApplicationCommandLine* commandLine) {
  std::vector<Request> requests;
  GVariantDict* options = g_application_command_line_get_options_dict(commandLine);
  GVariantIter* iter = nullptr;
  if (!g_variant_dict_lookup(options, kRequestsKey, "a(ss)", &iter))
    return requests;
  const char* kind = nullptr;
  const char* value = nullptr;
  while (g_variant_iter_loop(iter, "(&s&s)", &kind, &value)) {
    if (std::string_view(kind) == kUniversalLink) {
      requests.push_back({Request::Kind::universalLink, value, {}});
      continue;
    }
    // Whatever else a caller of the running app's command line may send is left alone.
    auto data = nlohmann::json::parse(value, nullptr, /*allow_exceptions=*/false);
    if (std::string_view(kind) == kNotificationOpened && data.is_object())
      requests.push_back({Request::Kind::notificationOpened, {}, std::move(data)});
  }
  g_variant_iter_free(iter);
  return requests;
}

}  // namespace platform::desktop
