/*
 * A rectangle given as origin and size, compared field by field.
 */
#pragma once

namespace platform {

struct CGRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  friend bool operator==(const CGRect&, const CGRect&) = default;
};

}  // namespace platform
