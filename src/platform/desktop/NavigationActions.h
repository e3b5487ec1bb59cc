#pragma once

#include <webkit/webkit.h>

#include <optional>

#include "platform/foundation/URL.h"
#include "platform/webkit/WKTypes.h"

namespace platform::desktop {

// Where a navigation WebKit asks about will show its page.
enum class NavigationTarget {
  // A frame of the asking view. WebKitGTK does not say which frame, so it counts as the main
  // frame (an iframe's own load is reported the same way).
  sameView,
  // A new window: WebKitGTK emits "create" only for those.
  newWindow,
};

WKNavigationType navigationTypeFrom(WebKitNavigationType type);

// The navigation action a delegate sees for WebKit's action. The source frame is the asking
// view's main frame at the page it shows, absent before it shows one.
WKNavigationAction navigationActionFrom(WebKitNavigationAction* action,
                                        const std::optional<URL>& currentPage,
                                        NavigationTarget target);

}  // namespace platform::desktop
