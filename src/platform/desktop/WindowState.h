#pragma once

#include <optional>
#include <string>

namespace platform::desktop {

// The app window's size and whether it was maximized, kept across runs in a key file in the
// user's state folder, as GNOME apps keep theirs.
struct WindowState {
  int width = 0;
  int height = 0;
  bool maximized = false;

  // <user state folder>/<application identifier>/window.ini
  static std::string pathFor(const std::string& applicationId);
  // Nothing when the file is missing, unreadable or holds no usable size.
  static std::optional<WindowState> load(const std::string& path);
  // Makes the folder when missing; false (with a warning on standard error) when it cannot.
  bool save(const std::string& path) const;
};

}  // namespace platform::desktop
