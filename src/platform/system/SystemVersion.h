#pragma once

#include <string>

namespace platform {

// The running system's version. It is a setting: the latest by default, and tests choose
// older ones to take the paths the app keeps for them.
struct OperatingSystemVersion {
  int majorVersion = 0;
  int minorVersion = 0;
  int patchVersion = 0;

  // "major.minor.patch".
  std::string text() const;
  // clang-tidy 14 takes the zero that a defaulted <=> is compared with for a null pointer.
  // NOLINTNEXTLINE(modernize-use-nullptr)
  friend auto operator<=>(const OperatingSystemVersion&, const OperatingSystemVersion&) = default;
};

namespace SystemVersion {

OperatingSystemVersion current();
void setCurrent(OperatingSystemVersion version);
bool isAtLeast(OperatingSystemVersion version);

}  // namespace SystemVersion

}  // namespace platform
