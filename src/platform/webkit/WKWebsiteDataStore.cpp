/*
 * Hands cookie queries to the current backend; the default store is one function-local static,
 * made on first use.
 */
#include "platform/webkit/WKWebsiteDataStore.h"

#include "platform/Backend.h"

namespace platform {

void WKHTTPCookieStore::getAllCookies(std::function<void(std::vector<HTTPCookie>)> completion) {
  Backend::current().getAllCookies(std::move(completion));
}

WKWebsiteDataStore& WKWebsiteDataStore::defaultDataStore() {
  static WKWebsiteDataStore store;
  return store;
}

}  // namespace platform
