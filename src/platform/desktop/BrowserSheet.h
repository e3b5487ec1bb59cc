#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "platform/uikit/SFSafariViewController.h"

namespace platform::desktop {

// The in-app browser: a modal window with a "Done" button in its header bar and a web view in
// a private session of its own, so that it shares no cookies with the app. Done, Escape,
// Ctrl+W or closing the window is the user's tap on the sheet's Done; Ctrl+Q quits the app as
// it does from the app's window. The header bar shows the page's address under the title,
// and a bar at the top of the page shows how far a load has come.
namespace BrowserSheet {

GtkWindow* create(SFSafariViewController& sheet, int width, int height);
// The sheet's web view (tests look at it).
WebKitWebView* webViewOf(GtkWindow* window);
// The Done button.
GtkButton* doneButtonOf(GtkWindow* window);
// The label with the page's address.
GtkLabel* addressLabelOf(GtkWindow* window);
// The load's progress bar, shown while the page loads.
GtkProgressBar* progressBarOf(GtkWindow* window);

}  // namespace BrowserSheet

}  // namespace platform::desktop
