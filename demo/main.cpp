// The demo intranet site: a small HTTP server on a loopback address that a person, the
// end-to-end tests and the benchmarks run the app against.

#include <glib-unix.h>
#include <libsoup/soup.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>

#include "DemoOptions.h"
#include "DemoSite.h"
#include "SiteFolder.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kStartError = 1;

gboolean onStopSignal(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  // Both signal sources are removed together once the loop has stopped.
  return G_SOURCE_CONTINUE;
}

// "localhost" listens on both 127.0.0.1 and ::1 with one port; an address listens on itself.
bool startListening(SoupServer* server, const demo::DemoOptions& options, GError** error) {
  if (g_ascii_strcasecmp(options.host.c_str(), "localhost") == 0) {
    return soup_server_listen_local(server, options.port, static_cast<SoupServerListenOptions>(0),
                                    error);
  }
  GInetAddress* address = g_inet_address_new_from_string(demo::bareHost(options.host).c_str());
  GSocketAddress* socketAddress = g_inet_socket_address_new(address, options.port);
  g_object_unref(address);
  const bool listening =
      soup_server_listen(server, socketAddress, static_cast<SoupServerListenOptions>(0), error);
  g_object_unref(socketAddress);
  return listening;
}

// The port actually bound, which differs from the one asked for when that was 0.
int boundPort(SoupServer* server) {
  GSList* uris = soup_server_get_uris(server);
  const int port = uris != nullptr ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  return port;
}

std::string urlHost(const std::string& host) {
  const std::string bare = demo::bareHost(host);
  return bare.find(':') != std::string::npos ? "[" + bare + "]" : bare;
}

}  // namespace

int main(int argc, char** argv) {
  // GLib's option messages use the user's locale for their wording and quotes.
  std::setlocale(LC_ALL, "");
  const demo::ParsedOptions parsed = demo::parseOptions(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  const demo::DemoOptions& options = *parsed.options;

  std::string problem;
  const auto siteRoot = demo::findSiteFolder(options.siteDir, argv[0], problem);
  if (!siteRoot) {
    std::fprintf(stderr, "intranet-demo-site: %s\n", problem.c_str());
    return kUsageError;
  }

  demo::DemoSite site(*siteRoot, options.quiet);
  SoupServer* server = soup_server_new("server-header", "intranet-demo-site ", nullptr);
  site.attach(server);

  GError* error = nullptr;
  if (!startListening(server, options, &error)) {
    std::fprintf(stderr, "intranet-demo-site: cannot listen on %s port %u: %s\n",
                 options.host.c_str(), static_cast<unsigned>(options.port), error->message);
    g_error_free(error);
    g_object_unref(server);
    return kStartError;
  }

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  const guint interruptSource = g_unix_signal_add(SIGINT, onStopSignal, loop);
  const guint terminateSource = g_unix_signal_add(SIGTERM, onStopSignal, loop);

  std::printf("Demo site listening on http://%s:%d\n", urlHost(options.host).c_str(),
              boundPort(server));
  std::fflush(stdout);

  g_main_loop_run(loop);

  g_source_remove(interruptSource);
  g_source_remove(terminateSource);
  soup_server_disconnect(server);
  g_object_unref(server);
  g_main_loop_unref(loop);
  if (!options.quiet) {
    std::printf("Demo site stopped\n");
    std::fflush(stdout);
  }
  return 0;
}
