#pragma once

#include <optional>

namespace platform::desktop::SwipeDevices {

// Whether the display has a pointing device a person can swipe with: a touchpad or a
// touchscreen. WebKit's swipe gestures snapshot the page at every navigation, so that a swipe
// can show the page it goes to; with no such device there is no swipe to prepare for. Only an
// X11 display lists its devices up front; any other counts as having one.
bool present();

// Replaces the answer of present(), or with nothing restores the display's; for tests, whose
// virtual display has a mouse only.
void assumePresent(std::optional<bool> present);

}  // namespace platform::desktop::SwipeDevices
