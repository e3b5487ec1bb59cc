#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"

namespace platform::desktop {

struct UniversalLinkCheck {
  // The address to hand to the app, when it is one of the app's.
  std::optional<URL> accepted;
  // Why it is not, for standard error.
  std::string refusal;
};

// A universal link belongs to the app when it is an http or https address whose host is the
// host of one of the app's associated domains ("host" or "host/*": any path, any letter case
// of the host).
UniversalLinkCheck checkUniversalLink(const std::string& address,
                                      const std::vector<std::string>& associatedDomains);

}  // namespace platform::desktop
