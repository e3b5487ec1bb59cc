#include "KeyPresses.h"

#include <gtest/gtest.h>

#include <vector>

#include "PageScripts.h"
#include "RunningApp.h"

// Last: Xlib's macros (None, Bool) clash with names in GoogleTest's headers.
#include <gdk/x11/gdkx.h>

namespace app_e2e {

namespace {

// Runs xdotool with the arguments; whether it succeeded. Its output goes to `output` if given.
bool runXdotool(std::vector<std::string> arguments, std::string* output = nullptr) {
  // A window that never shows would keep a search waiting for ever.
  arguments.insert(arguments.begin(), {"timeout", "60", "xdotool"});
  std::vector<const gchar*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments)
    argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  gchar* out = nullptr;
  gint status = 0;
  GError* error = nullptr;
  const bool ran =
      g_spawn_sync(nullptr, const_cast<gchar**>(argv.data()), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                   nullptr, output != nullptr ? &out : nullptr, nullptr, &status, &error);
  EXPECT_TRUE(ran) << "xdotool did not run: " << (error != nullptr ? error->message : "");
  g_clear_error(&error);
  if (output != nullptr && out != nullptr)
    *output = out;
  g_free(out);
  EXPECT_TRUE(ran && g_spawn_check_wait_status(status, nullptr)) << "xdotool failed";
  return ran && g_spawn_check_wait_status(status, nullptr);
}

// The X window's identifier, or empty when the window is no X11 window.
std::string xidOf(GtkWindow* window) {
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
  if (!GDK_IS_X11_SURFACE(surface)) {
    ADD_FAILURE() << "the window is not an X11 window";
    return {};
  }
  return std::to_string(gdk_x11_surface_get_xid(surface));
}

}  // namespace

bool pressKeys(GtkWindow* window, const std::string& keys) {
  const std::string xid = xidOf(window);
  return !xid.empty() && runXdotool({"windowfocus", "--sync", xid, "key", keys});
}

bool clickMouseButton(GtkWindow* window, int button) {
  const std::string xid = xidOf(window);
  const std::string x = std::to_string(gtk_widget_get_width(GTK_WIDGET(window)) / 2);
  const std::string y = std::to_string(gtk_widget_get_height(GTK_WIDGET(window)) / 2);
  return !xid.empty() &&
         runXdotool({"mousemove", "--window", xid, x, y, "click", std::to_string(button)});
}

bool pressKeysInProcess(const std::string& pid, const std::string& keys) {
  // The window is looked up first and then given the keys as a window of this process is:
  // keys chained to the search itself failed now and then.
  std::string windows;
  if (!runXdotool({"search", "--sync", "--onlyvisible", "--pid", pid, "."}, &windows))
    return false;
  const std::string xid = windows.substr(0, windows.find('\n'));
  return runXdotool({"windowfocus", "--sync", xid, "key", keys});
}

bool pressReturnOn(ViewController& page, const std::string& elementId) {
  const auto focused =
      evaluate(page, "(() => { const element = document.getElementById('" + elementId +
                         "'); if (!element) return 'missing'; element.focus(); "
                         "return document.activeElement === element ? 'focused' "
                         ": 'not focused'; })()");
  EXPECT_EQ(focused, "focused") << "#" << elementId;
  if (focused != "focused")
    return false;

  // Within the window the key goes to GTK's focus widget, which must be the page's web view.
  GtkWidget* view = GTK_WIDGET(webViewOf(page));
  gtk_widget_grab_focus(view);
  EXPECT_TRUE(gtk_widget_is_focus(view)) << "the page's web view cannot take the focus";
  return pressKeys(mainWindow().window(), "Return");
}

}  // namespace app_e2e
