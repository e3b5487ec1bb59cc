#pragma once

#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIView.h"

namespace platform::desktop {

// The refresh control that the user's refresh key pulls: the one on the scroll view of the
// top-most visible web view under the root, or none.
UIRefreshControl* refreshControlToPull(UIView& root);
// The top-most visible web view under the root (later subviews lie above earlier ones), or
// none.
UIView* topVisibleWebView(UIView& root);

}  // namespace platform::desktop
