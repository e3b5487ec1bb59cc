#pragma once

#include <gtk/gtk.h>

#include <cstddef>

#include "platform/uikit/UIAlertController.h"

namespace platform::desktop {

// A small modal panel for an alert: its title (none when absent), its message, and one
// button per action in order; a click is the user's tap on that action. Closing the panel
// by the window manager taps the cancel action, and is refused when there is none.
namespace AlertWindow {

// The most characters the panel shows of a message or a title, the ellipsis that marks a cut
// included. A page may put megabytes into an alert, and GTK lays a label's whole text out on
// the main loop: ten megabytes took minutes and hundreds of megabytes. A long word wrapped
// character by character costs time that grows with the square of its length, so the limit
// stays near a screenful: about 25 lines at the panel's width. The alert keeps the whole text.
inline constexpr std::size_t kMaxShownMessageCharacters = 1000;
// A title is the page's host, which is short; one line or four are plenty.
inline constexpr std::size_t kMaxShownTitleCharacters = 160;

GtkWindow* create(UIAlertController& alert);

}  // namespace AlertWindow

}  // namespace platform::desktop
