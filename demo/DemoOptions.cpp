/*
 * Reads the demo server's command line with GLib's option parser into DemoOptions, and refuses any
 * host that is not a loopback name or address. The parser writes into locals bound to the option
 * table. The strings it allocates are then handed to owners that free them on every return path.
 * Checks run in a fixed order: parse error, leftover argument, port range, host, site folder. Each
 * refusal becomes a ParsedOptions with a prefixed message and exit code 2, while success leaves
 * the message empty and the exit code 0.
 */
#include "DemoOptions.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace demo {

namespace {

constexpr int kUsageError = 2;

struct GFreeDeleter {
  void operator()(void* pointer) const { g_free(pointer); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

// Compares case-insensitively, so "LocalHost" counts too; any other name is only matched as this
// literal text and is never resolved.
bool isLocalhostName(const std::string& host) {
  std::string lower = host;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "localhost";
}

ParsedOptions usageError(std::string message) {
  ParsedOptions parsed;
  parsed.message = "intranet-demo-site: " + std::move(message) +
                   "\nRun 'intranet-demo-site --help' for the options.";
  parsed.exitCode = kUsageError;
  return parsed;
}

}  // namespace

// Strips only a bracket pair around the whole text: "[::1]" gives "::1", while "[::1" or "::1"
// comes back unchanged.
std::string bareHost(const std::string& host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    return host.substr(1, host.size() - 2);
  }
  return host;
}

bool isLoopbackHost(const std::string& host) {
  if (isLocalhostName(host)) {
    return true;
  }
  // Brackets are removed first so "[::1]" is read as ::1; a name other than localhost is not a
  // numeric address, gives null and is refused.
  GInetAddress* address = g_inet_address_new_from_string(bareHost(host).c_str());
  if (address == nullptr) {
    return false;
  }
  const bool loopback = g_inet_address_get_is_loopback(address);
  g_object_unref(address);
  return loopback;
}

ParsedOptions parseOptions(int argc, char** argv) {
  // Defaults that stay in place when an option is absent, because GLib writes only into the
  // variables of options that were given.
  gint port = 8917;
  gchar* hostText = nullptr;
  gchar* siteText = nullptr;
  gboolean quiet = FALSE;
  GOptionEntry entries[] = {
      {"port", 0, 0, G_OPTION_ARG_INT, &port,
       "Port to listen on (default 8917; 0 lets the system choose and prints the port)", "N"},
      {"host", 0, 0, G_OPTION_ARG_STRING, &hostText,
       "Loopback address to listen on: 127.0.0.0/8, ::1 or localhost (default 127.0.0.1)", "HOST"},
      {"site", 0, 0, G_OPTION_ARG_FILENAME, &siteText,
       "Folder of the pages (default: the site folder next to the program)", "DIR"},
      {"quiet", 0, 0, G_OPTION_ARG_NONE, &quiet, "Do not log each request", nullptr},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr}};

  GOptionContext* context = g_option_context_new(nullptr);
  g_option_context_set_summary(context,
                               "Serves the intranet demo pages and records what the app sends, "
                               "on this machine only.");
  g_option_context_add_main_entries(context, entries, nullptr);
  GError* error = nullptr;
  // Parsing removes the recognised options from argc and argv, so anything left after argv[0] is
  // an argument nobody asked for.
  const bool parsedOk = g_option_context_parse(context, &argc, &argv, &error);
  g_option_context_free(context);
  // The owners take GLib's strings even when parsing failed, so every return below frees them.
  GCharPtr hostOwner(hostText);
  GCharPtr siteOwner(siteText);

  if (!parsedOk) {
    std::string message = error->message;
    g_error_free(error);
    return usageError(message);
  }
  if (argc > 1) {
    return usageError(std::string("unexpected argument '") + argv[1] + "'");
  }
  // The range is checked on the int before the cast, since 70000 would otherwise wrap to 4464 as a
  // uint16.
  if (port < 0 || port > 65535) {
    return usageError("--port must be between 0 and 65535, got " + std::to_string(port));
  }

  DemoOptions options;
  options.port = static_cast<std::uint16_t>(port);
  options.quiet = quiet;
  if (hostText != nullptr) {
    options.host = hostText;
  }
  if (!isLoopbackHost(options.host)) {
    return usageError("refusing to listen on '" + options.host +
                      "': only loopback addresses (127.0.0.0/8, ::1, localhost) are allowed, "
                      "because the demo site must not be reachable from other machines");
  }
  if (siteText != nullptr) {
    // An empty --site "" would leave siteDir empty, which means the folder next to the program, so
    // the option would be silently ignored.
    if (*siteText == '\0') {
      return usageError("--site needs a folder name");
    }
    options.siteDir = siteText;
  }

  ParsedOptions result;
  result.options = std::move(options);
  return result;
}

}  // namespace demo
