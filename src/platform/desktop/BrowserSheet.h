#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "platform/uikit/SFSafariViewController.h"

namespace platform::desktop {

// The in-app browser: a modal window with a "Done" button in its header bar and a web view in
// a private session of its own, so that it shares no cookies with the app. Done, or closing
// the window, is the user's tap on the sheet's Done.
namespace BrowserSheet {

GtkWindow* create(SFSafariViewController& sheet, int width, int height);
// The sheet's web view (tests look at it).
WebKitWebView* webViewOf(GtkWindow* window);
// The Done button.
GtkButton* doneButtonOf(GtkWindow* window);

}  // namespace BrowserSheet

}  // namespace platform::desktop
