/*
 * The web view argument is never read. Cookies come from the shared default store, are filtered
 * inside the store's callback, and only then reach the completion.
 */
#include "webshell/WKWebView+Cookies.h"

#include "platform/system/SystemVersion.h"
#include "platform/webkit/WKWebsiteDataStore.h"

void getCookies(const platform::WKWebView& /*webView*/, const std::optional<std::string>& forDomain,
                std::function<void(const std::vector<platform::HTTPCookie>&)> completion) {
  if (!platform::SystemVersion::isAtLeast({11, 0, 0}))
    return;
  platform::WKWebsiteDataStore::defaultDataStore().httpCookieStore().getAllCookies(
      [forDomain, completion = std::move(completion)](std::vector<platform::HTTPCookie> all) {
        std::vector<platform::HTTPCookie> passed;
        for (auto& cookie : all) {
          // The filter is a substring test, so a filter of "example.com" keeps both
          // "sub.example.com" and "notexample.com".
          if (!forDomain || cookie.domain.find(*forDomain) != std::string::npos) {
            passed.push_back(std::move(cookie));
          }
        }
        completion(passed);
      });
}
