/*
 * Reads every cookie of a WebKit network session asynchronously and converts each libsoup cookie
 * to an HTTPCookie. The completion is moved onto the heap and passed as the callback's user data,
 * where a unique_ptr takes it back so that it is freed after it is called.
 */
#include "platform/desktop/CookieReading.h"

#include <iostream>
#include <memory>

#include "platform/soup/SoupCookieConversion.h"

namespace platform::desktop {

void readAllCookies(WebKitNetworkSession* session,
                    std::function<void(std::vector<HTTPCookie>)> completion) {
  using Completion = std::function<void(std::vector<HTTPCookie>)>;
  WebKitCookieManager* manager = webkit_network_session_get_cookie_manager(session);
  webkit_cookie_manager_get_all_cookies(
      manager, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<Completion> done(static_cast<Completion*>(data));
        GError* error = nullptr;
        GList* list = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source),
                                                                   result, &error);
        std::vector<HTTPCookie> cookies;
        // A failed read still calls the completion: the list that came back is converted, so the
        // caller gets an empty vector when that list is null.
        if (error != nullptr) {
          std::cerr << "Could not read the web views' cookies: " << error->message << '\n';
          g_error_free(error);
        }
        for (GList* item = list; item != nullptr; item = item->next) {
          cookies.push_back(soup::httpCookieFromSoup(static_cast<SoupCookie*>(item->data)));
        }
        g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
        (*done)(std::move(cookies));
      },
      new Completion(std::move(completion)));
}

}  // namespace platform::desktop
