#include "configuration/Strings.h"

// The build supplies the two built-in settings; see cmake/BuiltInSettings.cmake.
#ifndef INTRANET_DEFAULT_BASE_URL
#error "INTRANET_DEFAULT_BASE_URL must be defined by the build"
#endif
#ifndef INTRANET_PUSH_APP_ID
#error "INTRANET_PUSH_APP_ID must be defined by the build"
#endif

namespace Strings {

namespace Endpoint {

const std::string_view defaultBaseURL = INTRANET_DEFAULT_BASE_URL;

const std::string& oneSignalRegister() {
  // A function-local static is initialised once, and concurrent first readers wait for it.
  static const std::string address = std::string(defaultBaseURL) + "/api/onesignal/register";
  return address;
}

}  // namespace Endpoint

namespace OneSignal {
const std::string_view appId = INTRANET_PUSH_APP_ID;
}  // namespace OneSignal

}  // namespace Strings
