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
  DemoSite(std::filesystem::path siteRoot, bool quiet);

  // Routes every request of `server` here; the site must outlive the server.
  void attach(SoupServer* server);

 private:
  static void onRequest(SoupServer* server, SoupServerMessage* message, const char* path,
                        GHashTable* query, gpointer self);
  void handle(SoupServerMessage* message, std::string_view path, GHashTable* query);

  void servePage(SoupServerMessage* message, std::string_view path);
  void signIn(SoupServerMessage* message);
  void signOut(SoupServerMessage* message);
  void registerPlayer(SoupServerMessage* message, std::string_view path);
  void registerDevice(SoupServerMessage* message, std::string_view path);
  void recordBeacon(SoupServerMessage* message, std::string_view path, GHashTable* query);
  void answerLog(SoupServerMessage* message);

  std::filesystem::path siteRoot_;
  bool quiet_;
  RequestLog log_;
};

}  // namespace demo
