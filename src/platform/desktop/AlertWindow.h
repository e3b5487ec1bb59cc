#pragma once

#include <gtk/gtk.h>

#include "platform/uikit/UIAlertController.h"

namespace platform::desktop {

// A small modal panel for an alert: its title (none when absent), its message, and one
// button per action in order; a click is the user's tap on that action. Closing the panel
// by the window manager taps the cancel action, and is refused when there is none.
namespace AlertWindow {

GtkWindow* create(UIAlertController& alert);

}  // namespace AlertWindow

}  // namespace platform::desktop
