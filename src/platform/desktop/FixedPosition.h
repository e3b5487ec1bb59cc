#pragma once

#include <gtk/gtk.h>

namespace platform::desktop {

struct FixedPoint {
  double x = 0;
  double y = 0;
};

// Where a child of a GtkFixed sits. GTK 4.8's gtk_fixed_get_child_position() answers 0,0 for
// every child, so this reads the child's transform, which holds the same translation. Use
// gtk_fixed_get_child_position() again once the oldest supported GTK answers it correctly.
FixedPoint fixedChildPosition(GtkFixed* fixed, GtkWidget* child);

}  // namespace platform::desktop
