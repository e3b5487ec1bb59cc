#pragma once

#include <ostream>

#include "platform/uikit/CGRect.h"

// Readable values in test failure messages.
namespace platform {

inline void PrintTo(const CGRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

}  // namespace platform
