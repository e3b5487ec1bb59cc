#pragma once

#include <string>

#include "webshell/ViewController.h"

namespace app_e2e {

// Activates the element with the id as a user does with the keyboard: the element is
// focused by script, and a real Return key press goes through the X server to the app's
// window. Pages may open windows only on such a gesture. Needs xdotool.
bool pressReturnOn(ViewController& page, const std::string& elementId);

}  // namespace app_e2e
