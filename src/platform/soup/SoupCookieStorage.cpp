#include "platform/soup/SoupCookieStorage.h"

#include "platform/soup/HTTPURI.h"
#include "platform/soup/SoupCookieConversion.h"

namespace platform::soup {

namespace {

// A SoupCookie for the jar, or null when the cookie has no domain and the address no host.
SoupCookie* makeSoupCookie(const HTTPCookie& cookie, const URL& url) {
  const std::string domain = !cookie.domain.empty() ? cookie.domain : url.host().value_or("");
  if (domain.empty())
    return nullptr;
  const std::string path = cookie.path.empty() ? "/" : cookie.path;
  SoupCookie* soupCookie =
      soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(), domain.c_str(), path.c_str(), -1);
  if (cookie.expiresDate) {
    // An expiry date GLib cannot represent leaves a session cookie.
    if (GDateTime* expires = g_date_time_new_from_unix_utc(*cookie.expiresDate)) {
      soup_cookie_set_expires(soupCookie, expires);
      g_date_time_unref(expires);
    }
  }
  soup_cookie_set_secure(soupCookie, cookie.secure);
  soup_cookie_set_http_only(soupCookie, cookie.httpOnly);
  return soupCookie;
}

}  // namespace

SoupCookieStorage::SoupCookieStorage() : jar_(soup_cookie_jar_new()) {
  // The app copies the web view's cookies here; the web view has already applied its policy.
  soup_cookie_jar_set_accept_policy(jar_.get(), SOUP_COOKIE_JAR_ACCEPT_ALWAYS);
}

void SoupCookieStorage::setCookies(const std::vector<HTTPCookie>& cookies, const URL& url,
                                   const std::optional<URL>& mainDocumentURL) {
  const GUriPtr uri = parseHTTPURI(url.absoluteString());
  const GUriPtr firstParty =
      mainDocumentURL ? parseHTTPURI(mainDocumentURL->absoluteString()) : nullptr;
  for (const HTTPCookie& cookie : cookies) {
    if (SoupCookie* soupCookie = makeSoupCookie(cookie, url)) {
      // The jar takes the cookie over.
      soup_cookie_jar_add_cookie_full(jar_.get(), soupCookie, uri.get(), firstParty.get());
    }
  }
}

std::vector<HTTPCookie> SoupCookieStorage::cookies(const URL& url) const {
  std::vector<HTTPCookie> result;
  const GUriPtr uri = parseHTTPURI(url.absoluteString());
  if (!uri)
    return result;
  GSList* list = soup_cookie_jar_get_cookie_list(jar_.get(), uri.get(), TRUE);
  for (GSList* item = list; item != nullptr; item = item->next) {
    result.push_back(httpCookieFromSoup(static_cast<SoupCookie*>(item->data)));
  }
  g_slist_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
  return result;
}

}  // namespace platform::soup
