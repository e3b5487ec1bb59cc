#include "KeyPresses.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "PageScripts.h"
#include "RunningApp.h"

// Last: Xlib's macros (None, Bool) clash with names in GoogleTest's headers.
#include <gdk/x11/gdkx.h>

namespace app_e2e {

bool pressReturnOn(ViewController& page, const std::string& elementId) {
  const auto focused =
      evaluate(page, "(() => { const element = document.getElementById('" + elementId +
                         "'); if (!element) return 'missing'; element.focus(); "
                         "return document.activeElement === element ? 'focused' "
                         ": 'not focused'; })()");
  EXPECT_EQ(focused, "focused") << "#" << elementId;
  if (focused != "focused")
    return false;

  // The key goes to the X window that has the input focus, and within it to GTK's focus
  // widget, which must be the page's web view.
  GtkWindow* window = mainWindow().window();
  GtkWidget* view = GTK_WIDGET(webViewOf(page));
  gtk_widget_grab_focus(view);
  EXPECT_TRUE(gtk_widget_is_focus(view)) << "the page's web view cannot take the focus";
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
  if (!GDK_IS_X11_SURFACE(surface)) {
    ADD_FAILURE() << "the app's window is not an X11 window";
    return false;
  }
  const std::string xid = std::to_string(gdk_x11_surface_get_xid(surface));
  const gchar* argv[] = {"xdotool", "windowfocus", "--sync", xid.c_str(), "key", "Return", nullptr};
  gint status = 0;
  GError* error = nullptr;
  const bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH,
                                nullptr, nullptr, nullptr, nullptr, &status, &error);
  EXPECT_TRUE(ran) << "xdotool did not run: " << (error != nullptr ? error->message : "");
  g_clear_error(&error);
  EXPECT_TRUE(ran && g_spawn_check_wait_status(status, nullptr)) << "xdotool failed";
  return ran && g_spawn_check_wait_status(status, nullptr);
}

}  // namespace app_e2e
