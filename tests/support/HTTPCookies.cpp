/*
 * Empties the default HTTP client's cookie jar when that client keeps its cookies in libsoup; with
 * any other storage it does nothing.
 */
#include "support/HTTPCookies.h"

#include <libsoup/soup.h>

#include <memory>

#include "platform/http/HTTPClient.h"
#include "platform/soup/SoupCookieStorage.h"

namespace testing_support {

void forgetHTTPCookies() {
  const auto storage = std::dynamic_pointer_cast<platform::soup::SoupCookieStorage>(
      platform::HTTPClient::defaultClient().cookieStorage());
  // dynamic_pointer_cast gives null for any other kind of storage.
  if (!storage)
    return;
  // The list holds cookies that each match one in the jar; every one is deleted from the jar, and
  // then the list and its cookies are freed.
  GSList* cookies = soup_cookie_jar_all_cookies(storage->jar());
  for (GSList* item = cookies; item != nullptr; item = item->next)
    soup_cookie_jar_delete_cookie(storage->jar(), static_cast<SoupCookie*>(item->data));
  g_slist_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
}

}  // namespace testing_support
