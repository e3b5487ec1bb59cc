/*
 * Reads and writes the window's size and maximized flag as a GLib key file with one group. Load
 * accepts a file only when both sides parse as integers within the usable range. Save makes the
 * folder first and warns on standard error when either step fails.
 */
#include "platform/desktop/WindowState.h"

#include <glib.h>

#include <iostream>

namespace platform::desktop {

namespace {

constexpr const char* kGroup = "Window";
// Larger than any screen: a bigger number is a damaged file, not a window.
constexpr int kLargestSide = 32767;

// A zero or negative side, as a default or a damaged entry gives, is not usable; 32767 still is,
// 32768 is not.
bool usable(int side) {
  return side > 0 && side <= kLargestSide;
}

}  // namespace

std::string WindowState::pathFor(const std::string& applicationId) {
  gchar* path =
      g_build_filename(g_get_user_state_dir(), applicationId.c_str(), "window.ini", nullptr);
  std::string result(path);
  g_free(path);
  return result;
}

std::optional<WindowState> WindowState::load(const std::string& path) {
  GKeyFile* file = g_key_file_new();
  std::optional<WindowState> state;
  // Any failure to load leaves the state empty, so a missing file and an unreadable one look the
  // same to the caller.
  if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr)) {
    GError* widthError = nullptr;
    GError* heightError = nullptr;
    const int width = g_key_file_get_integer(file, kGroup, "width", &widthError);
    const int height = g_key_file_get_integer(file, kGroup, "height", &heightError);
    // A missing or malformed flag means the window was not maximized.
    const bool maximized = g_key_file_get_boolean(file, kGroup, "maximized", nullptr);
    if (widthError == nullptr && heightError == nullptr && usable(width) && usable(height))
      state = WindowState{width, height, maximized != FALSE};
    g_clear_error(&widthError);
    g_clear_error(&heightError);
  }
  g_key_file_unref(file);
  return state;
}

bool WindowState::save(const std::string& path) const {
  gchar* folder = g_path_get_dirname(path.c_str());
  // The folder is made owner-only (0700). When that fails, the save is not tried and error stays
  // null, which picks the "cannot make its folder" text below.
  const bool haveFolder = g_mkdir_with_parents(folder, 0700) == 0;
  g_free(folder);
  GKeyFile* file = g_key_file_new();
  g_key_file_set_integer(file, kGroup, "width", width);
  g_key_file_set_integer(file, kGroup, "height", height);
  g_key_file_set_boolean(file, kGroup, "maximized", maximized);
  GError* error = nullptr;
  const bool saved = haveFolder && g_key_file_save_to_file(file, path.c_str(), &error);
  g_key_file_unref(file);
  if (!saved) {
    std::cerr << "Warning: could not keep the window's size in " << path << ": "
              << (error != nullptr ? error->message : "cannot make its folder") << '\n';
  }
  g_clear_error(&error);
  return saved;
}

}  // namespace platform::desktop
