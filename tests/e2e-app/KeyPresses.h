#pragma once

#include <gtk/gtk.h>

#include <string>

#include "webshell/ViewController.h"

namespace app_e2e {

// Key presses and clicks as a user makes them: real events go through the X server (XTEST) to
// the window that has the input focus, or that is under the pointer. Keys are named as xdotool
// names them ("Return", "Escape", "ctrl+q", "alt+Left"). Needs xdotool.

// Gives the window the input focus and presses the keys.
bool pressKeys(GtkWindow* window, const std::string& keys);
// Moves the pointer over the middle of the window and presses and releases the mouse button
// (8 and 9 are the back and forward buttons).
bool clickMouseButton(GtkWindow* window, int button);
// Presses the keys in the shown window of another process of this display.
bool pressKeysInProcess(const std::string& pid, const std::string& keys);

// Activates the element with the id as a user does with the keyboard: the element is
// focused by script, and a real Return key press goes to the app's window. Pages may open
// windows only on such a gesture.
bool pressReturnOn(ViewController& page, const std::string& elementId);

}  // namespace app_e2e
