#include "platform/desktop/SwipeDevices.h"

#include <gtk/gtk.h>

namespace platform::desktop::SwipeDevices {

namespace {

std::optional<bool>& assumed() {
  static std::optional<bool> value;
  return value;
}

// X11 lists every physical pointing device from the start. Other displays need not: GTK's
// Wayland seat, for one, lists a touchpad only once it has scrolled.
bool listsPhysicalDevices(GdkDisplay* display) {
  const GType x11Display = g_type_from_name("GdkX11Display");
  return x11Display != 0 && G_TYPE_CHECK_INSTANCE_TYPE(display, x11Display);
}

bool canSwipe(GdkDevice* device) {
  const GdkInputSource source = gdk_device_get_source(device);
  return source == GDK_SOURCE_TOUCHPAD || source == GDK_SOURCE_TOUCHSCREEN;
}

}  // namespace

bool present() {
  if (assumed())
    return *assumed();
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr)
    return false;
  if (!listsPhysicalDevices(display))
    return true;
  GdkSeat* seat = gdk_display_get_default_seat(display);
  if (seat == nullptr)
    return false;
  if ((gdk_seat_get_capabilities(seat) & GDK_SEAT_CAPABILITY_TOUCH) != 0)
    return true;
  GList* devices = gdk_seat_get_devices(seat, GDK_SEAT_CAPABILITY_ALL_POINTING);
  bool found = false;
  for (GList* item = devices; item != nullptr && !found; item = item->next)
    found = canSwipe(GDK_DEVICE(item->data));
  g_list_free(devices);
  return found;
}

void assumePresent(std::optional<bool> present) {
  assumed() = present;
}

}  // namespace platform::desktop::SwipeDevices
