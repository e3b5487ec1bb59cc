#pragma once

#include <libsoup/soup.h>

#include <filesystem>
#include <string_view>

#include "RequestLog.h"

namespace demo {

// The demo intranet: its static pages, the sign-in cookie, the two services the app posts to,
// the page-load beacon and the log that tests read back. One handler takes every path so that
// the routing is in one readable place.
class DemoSite {
 public:
  DemoSite(std::filesystem::path site_root, bool quiet);

  // Routes every request of `server` here; the site must outlive the server.
  void attach(SoupServer* server);

 private:
  static void on_request(SoupServer* server, SoupServerMessage* message, const char* path,
                         GHashTable* query, gpointer self);
  void handle(SoupServerMessage* message, std::string_view path, GHashTable* query);

  void serve_page(SoupServerMessage* message, std::string_view path);
  void sign_in(SoupServerMessage* message);
  void sign_out(SoupServerMessage* message);
  void register_player(SoupServerMessage* message, std::string_view path);
  void register_device(SoupServerMessage* message, std::string_view path);
  void record_beacon(SoupServerMessage* message, std::string_view path, GHashTable* query);
  void answer_log(SoupServerMessage* message);

  std::filesystem::path site_root_;
  bool quiet_;
  RequestLog log_;
};

}  // namespace demo
