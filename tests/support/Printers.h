/*
 * Gives gtest readable forms of platform values in failure messages; each PrintTo sits in its
 * value's namespace, where gtest finds it through argument-dependent lookup.
 */
#pragma once

#include <ostream>

#include "platform/headless/HeadlessBackend.h"
#include "platform/uikit/CGRect.h"

// Readable values in test failure messages.
namespace platform {

inline void PrintTo(const CGRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace headless {

inline void PrintTo(const HeadlessBackend::Effect& effect, std::ostream* os) {
  // The names are indexed by the kind's underlying value, so their order must follow the order of
  // the kinds in Effect.
  static constexpr const char* kKinds[] = {"load", "decision", "cookie read",
                                           "open", "present",  "dismiss"};
  *os << kKinds[static_cast<int>(effect.kind)];
  if (!effect.detail.empty())
    *os << " " << effect.detail;
}

}  // namespace headless

}  // namespace platform
