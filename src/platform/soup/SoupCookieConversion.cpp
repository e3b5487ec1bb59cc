/*
 * Copies a libsoup cookie's fields into an HTTPCookie.
 */
#include "platform/soup/SoupCookieConversion.h"

namespace platform::soup {

HTTPCookie httpCookieFromSoup(SoupCookie* cookie) {
  HTTPCookie result;
  result.name = soup_cookie_get_name(cookie);
  result.value = soup_cookie_get_value(cookie);
  result.domain = soup_cookie_get_domain(cookie);
  const char* path = soup_cookie_get_path(cookie);
  // A cookie without a path is reported with the root path "/".
  result.path = path != nullptr ? path : "/";
  result.secure = soup_cookie_get_secure(cookie);
  result.httpOnly = soup_cookie_get_http_only(cookie);
  // No expiry means a session cookie, so expiresDate stays unset; otherwise it holds Unix seconds.
  if (GDateTime* expires = soup_cookie_get_expires(cookie)) {
    result.expiresDate = g_date_time_to_unix(expires);
  }
  return result;
}

}  // namespace platform::soup
