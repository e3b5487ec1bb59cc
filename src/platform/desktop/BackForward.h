#pragma once

#include <webkit/webkit.h>

#include "platform/desktop/DesktopWebEngine.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

// The desktop's ways back and forward: the mouse's back and forward buttons, Alt+Left and
// Alt+Right, and the header bar's back button. On a pushed screen back leaves the screen, as
// its navigation bar's Back button does; otherwise back and forward move through the history
// of the live web view (the top-most one), as the swipe gestures that the web view allows do.
namespace platform::desktop::BackForward {

// The engine beneath a web view, when it has one; a web view that has none is not made to
// make one (a legacy web view that never loads costs no web process).
DesktopWebEngine* existingEngineOf(UIView& view);

// The Back button of the screen pushed on the window's navigation controller, while its bar
// is shown with it; or none.
UIButton* screenBackButton(UIWindow& window);
// The live web view when it allows going back and forward by gestures; or none.
WebKitWebView* liveWebView(UIWindow& window);

// Goes back or forward if there is somewhere to go; whether it did.
bool goBack(UIWindow& window);
bool goForward(UIWindow& window);

}  // namespace platform::desktop::BackForward
