#pragma once

#include <optional>
#include <string>

#include "platform/foundation/URL.h"

namespace platform {

// A user activity handed to the app, such as a followed universal link.
struct NSUserActivity {
  static constexpr const char* browsingWebType = "NSUserActivityTypeBrowsingWeb";

  std::string activityType;
  std::optional<URL> webpageURL;
};

}  // namespace platform
