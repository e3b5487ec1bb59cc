/*
 * A process-wide, settable system version that starts at 17.0.0 and is compared member by member.
 */
#include "platform/system/SystemVersion.h"

namespace platform {

namespace {

OperatingSystemVersion& currentVersion() {
  static OperatingSystemVersion version{17, 0, 0};
  return version;
}

}  // namespace

std::string OperatingSystemVersion::text() const {
  return std::to_string(majorVersion) + "." + std::to_string(minorVersion) + "." +
         std::to_string(patchVersion);
}

namespace SystemVersion {

OperatingSystemVersion current() {
  return currentVersion();
}

void setCurrent(OperatingSystemVersion version) {
  currentVersion() = version;
}

bool isAtLeast(OperatingSystemVersion version) {
  // The defaulted <=> compares major, then minor, then patch: 16.4.0 is below 17.0.0 because 16 <
  // 17, whatever the minor.
  return currentVersion() >= version;
}

}  // namespace SystemVersion

}  // namespace platform
