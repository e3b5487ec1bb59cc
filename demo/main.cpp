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

gboolean on_stop_signal(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  // Both signal sources are removed together once the loop has stopped.
  return G_SOURCE_CONTINUE;
}

// "localhost" listens on both 127.0.0.1 and ::1 with one port; an address listens on itself.
bool start_listening(SoupServer* server, const demo::DemoOptions& options, GError** error) {
  if (g_ascii_strcasecmp(options.host.c_str(), "localhost") == 0) {
    return soup_server_listen_local(server, options.port, static_cast<SoupServerListenOptions>(0),
                                    error);
  }
  GInetAddress* address = g_inet_address_new_from_string(demo::bare_host(options.host).c_str());
  GSocketAddress* socket_address = g_inet_socket_address_new(address, options.port);
  g_object_unref(address);
  const bool listening =
      soup_server_listen(server, socket_address, static_cast<SoupServerListenOptions>(0), error);
  g_object_unref(socket_address);
  return listening;
}

// The port actually bound, which differs from the one asked for when that was 0.
int bound_port(SoupServer* server) {
  GSList* uris = soup_server_get_uris(server);
  const int port = uris != nullptr ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  return port;
}

std::string url_host(const std::string& host) {
  const std::string bare = demo::bare_host(host);
  return bare.find(':') != std::string::npos ? "[" + bare + "]" : bare;
}

}  // namespace

int main(int argc, char** argv) {
  // GLib's option messages use the user's locale for their wording and quotes.
  std::setlocale(LC_ALL, "");
  const demo::ParsedOptions parsed = demo::parse_options(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "%s\n", parsed.message.c_str());
    return parsed.exit_code;
  }
  const demo::DemoOptions& options = *parsed.options;

  std::string problem;
  const auto site_root = demo::find_site_folder(options.site_dir, argv[0], problem);
  if (!site_root) {
    std::fprintf(stderr, "intranet-demo-site: %s\n", problem.c_str());
    return kUsageError;
  }

  demo::DemoSite site(*site_root, options.quiet);
  SoupServer* server = soup_server_new("server-header", "intranet-demo-site ", nullptr);
  site.attach(server);

  GError* error = nullptr;
  if (!start_listening(server, options, &error)) {
    std::fprintf(stderr, "intranet-demo-site: cannot listen on %s port %u: %s\n",
                 options.host.c_str(), static_cast<unsigned>(options.port), error->message);
    g_error_free(error);
    g_object_unref(server);
    return kStartError;
  }

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  const guint interrupt_source = g_unix_signal_add(SIGINT, on_stop_signal, loop);
  const guint terminate_source = g_unix_signal_add(SIGTERM, on_stop_signal, loop);

  std::printf("Demo site listening on http://%s:%d\n", url_host(options.host).c_str(),
              bound_port(server));
  std::fflush(stdout);

  g_main_loop_run(loop);

  g_source_remove(interrupt_source);
  g_source_remove(terminate_source);
  soup_server_disconnect(server);
  g_object_unref(server);
  g_main_loop_unref(loop);
  if (!options.quiet) {
    std::printf("Demo site stopped\n");
    std::fflush(stdout);
  }
  return 0;
}
