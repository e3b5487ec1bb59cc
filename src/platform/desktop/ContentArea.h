#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace platform::desktop {

// A widget that gives its one child its whole size and tells when that size changes. It asks
// for no minimum size, so that the window can be made smaller than the app's views; the
// child's content is clipped to it.
namespace ContentArea {

using SizeChanged = std::function<void(int width, int height)>;

GtkWidget* create(int naturalWidth, int naturalHeight, SizeChanged sizeChanged);
void setChild(GtkWidget* area, GtkWidget* child);

}  // namespace ContentArea

}  // namespace platform::desktop
