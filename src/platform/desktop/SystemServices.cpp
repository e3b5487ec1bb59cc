#include "platform/desktop/SystemServices.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <string>

#include "platform/system/NetworkReachability.h"

namespace platform::desktop::SystemServices {

bool canOpenURL(const URL& url) {
  // The in-app browser sheet shows web addresses.
  if (url.isWebAddress())
    return true;
  const std::string& scheme = url.scheme();
  if (scheme.empty())
    return false;
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme.c_str());
  if (handler == nullptr)
    return false;
  g_object_unref(handler);
  return true;
}

void openURL(const URL& url) {
  // The launch context tells the handler which display and startup notification to use.
  GAppLaunchContext* context = nullptr;
  if (GdkDisplay* display = gdk_display_get_default()) {
    context = G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display));
  }
  // A failed hand-off is not reported anywhere: the navigation decision has been made, and
  // the call only has to be finished so that its error is freed.
  g_app_info_launch_default_for_uri_async(
      url.absoluteString().c_str(), context, nullptr,
      [](GObject*, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        g_app_info_launch_default_for_uri_finish(result, &error);
        g_clear_error(&error);
      },
      nullptr);
  if (context != nullptr)
    g_object_unref(context);
}

uint32_t reachabilityFlags() {
  return g_network_monitor_get_network_available(g_network_monitor_get_default())
             ? uint32_t{kReachabilityFlagsReachable}
             : uint32_t{0};
}

}  // namespace platform::desktop::SystemServices
