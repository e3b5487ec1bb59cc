/*
 * Reads a GtkFixed child's offset from the translation in its child transform, giving 0,0 for a
 * child without one.
 */
#include "platform/desktop/FixedPosition.h"

namespace platform::desktop {

FixedPoint fixedChildPosition(GtkFixed* fixed, GtkWidget* child) {
  GskTransform* transform = gtk_fixed_get_child_transform(fixed, child);
  if (transform == nullptr)
    return {};
  float x = 0;
  float y = 0;
  gsk_transform_to_translate(transform, &x, &y);
  return {x, y};
}

}  // namespace platform::desktop
