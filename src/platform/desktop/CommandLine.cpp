#include "platform/desktop/CommandLine.h"

#include "platform/foundation/URL.h"

namespace platform::desktop {

namespace {

constexpr const char* kPlayerIdVariable = "INTRANET_PUSH_PLAYER_ID";
constexpr const char* kPermissionVariable = "INTRANET_PUSH_PERMISSION";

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

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  CommandLineParse run(const std::function<std::optional<std::string>(const char*)>& environment) {
    CommandLineOptions options;
    if (const auto id = environment(kPlayerIdVariable); id && !id->empty()) {
      options.pushPlayerId = *id;
    }
    if (const auto answer = environment(kPermissionVariable); answer && !answer->empty()) {
      const auto accepted = permissionAnswer(*answer);
      if (!accepted) {
        return fail(std::string(kPermissionVariable) + " must be \"accept\" or \"refuse\", not \"" +
                    *answer + "\"");
      }
      options.pushPermissionAccepted = *accepted;
    }
    bool onlyAddresses = false;
    for (index_ = 0; index_ < arguments_.size(); ++index_) {
      const std::string& argument = arguments_[index_];
      if (onlyAddresses || argument.empty() || argument[0] != '-') {
        if (!isWebAddress(argument)) {
          return fail("Unexpected argument \"" + argument + "\": give an http or https address");
        }
        options.requests.push_back(
            {CommandLineOptions::Request::Kind::universalLink, argument, {}});
        continue;
      }
      if (argument == "--") {
        onlyAddresses = true;
        continue;
      }
      std::string name = argument;
      std::optional<std::string> inlineValue;
      if (const auto equals = argument.find('='); equals != std::string::npos) {
        name = argument.substr(0, equals);
        inlineValue = argument.substr(equals + 1);
      }
      if (name == "--help" || name == "-h") {
        options.help = true;
        return {std::move(options), {}};
      }
      if (name == "--ephemeral") {
        if (inlineValue)
          return fail("The option --ephemeral takes no value");
        options.ephemeral = true;
        continue;
      }
      const bool takesValue = name == "--bundle" || name == "--data-dir" ||
                              name == "--push-player-id" || name == "--push-permission" ||
                              name == "--notification-opened";
      if (!takesValue)
        return fail("Unknown option " + name + " (see --help)");
      std::string value;
      if (inlineValue) {
        value = *inlineValue;
      } else if (index_ + 1 < arguments_.size()) {
        value = arguments_[++index_];
      } else {
        return fail("The option " + name + " needs a value (see --help)");
      }
      if (const auto error = apply(name, value, options); !error.empty())
        return fail(error);
    }
    if (options.ephemeral && options.websiteDataFolder)
      return fail("The options --ephemeral and --data-dir exclude each other");
    return {std::move(options), {}};
  }

 private:
  static std::string apply(const std::string& name, const std::string& value,
                           CommandLineOptions& options) {
    if (name == "--bundle" || name == "--data-dir") {
      if (value.empty())
        return "The option " + name + " needs a folder";
      (name == "--bundle" ? options.bundle : options.websiteDataFolder) = value;
    } else if (name == "--push-player-id") {
      if (value.empty())
        return "The option --push-player-id needs an identifier";
      options.pushPlayerId = value;
    } else if (name == "--push-permission") {
      const auto accepted = permissionAnswer(value);
      if (!accepted)
        return "--push-permission must be \"accept\" or \"refuse\", not \"" + value + "\"";
      options.pushPermissionAccepted = *accepted;
    } else if (name == "--notification-opened") {
      auto data = nlohmann::json::parse(value, nullptr, /*allow_exceptions=*/false);
      if (data.is_discarded()) {
        return "The value of --notification-opened is not valid JSON: " + value;
      }
      if (!data.is_object()) {
        return "The value of --notification-opened must be a JSON object, not " + value;
      }
      options.requests.push_back(
          {CommandLineOptions::Request::Kind::notificationOpened, {}, std::move(data)});
    }
    return {};
  }

  static CommandLineParse fail(std::string error) { return {std::nullopt, std::move(error)}; }

  const std::vector<std::string>& arguments_;
  size_t index_ = 0;
};

}  // namespace

CommandLineParse parseCommandLine(
    const std::vector<std::string>& arguments,
    const std::function<std::optional<std::string>(const char* name)>& environment) {
  return Parser(arguments).run(environment);
}

std::string commandLineUsage(std::string_view program) {
  std::string text = "Usage: ";
  text += program;
  text += R"( [OPTION...] [ADDRESS...]

Shows the firm's intranet in a window. A second start hands its addresses and notifications to
the running app (found on the session bus) and ends. Each of them replaces the window's page,
so of one start's requests only the last one is opened. A start with an address that is not
of the app's server exits with status 1, the first start when the app ends.

  ADDRESS                       a universal link: an http or https address of the app's own
                                server, opened in the app
  --notification-opened JSON    the user opened a push notification whose additional data is
                                this JSON object
  --push-player-id ID           the push service's player identifier of this device
                                (or the variable INTRANET_PUSH_PLAYER_ID)
  --push-permission accept|refuse
                                the user's answer to the push permission prompt, accept by
                                default (or the variable INTRANET_PUSH_PERMISSION)
  --bundle DIR                  the app bundle folder (resources, Info.json); by default the
                                program's own folder
  --data-dir DIR                keep the web views' cookies, storage and cache in DIR; by
                                default they are kept in the user's data and cache folders
                                (XDG_DATA_HOME and XDG_CACHE_HOME), under the app's identifier
  --ephemeral                   keep no cookies, storage or cache beyond this run (for tests
                                and benchmarks)
  -h, --help                    show this text
)";
  return text;
}

}  // namespace platform::desktop
