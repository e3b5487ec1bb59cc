#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/HTTPCookie.h"

namespace platform {

// The cookies of the web views that use a data store.
class WKHTTPCookieStore {
 public:
  // Answers later, on the main queue, with every cookie of the store.
  void getAllCookies(std::function<void(std::vector<HTTPCookie>)> completion);
};

// The website data of the app's web views; they all use the default store.
class WKWebsiteDataStore {
 public:
  static WKWebsiteDataStore& defaultDataStore();
  WKHTTPCookieStore& httpCookieStore() { return cookieStore_; }

 private:
  WKWebsiteDataStore() = default;
  WKHTTPCookieStore cookieStore_;
};

}  // namespace platform
