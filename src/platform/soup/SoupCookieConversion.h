#pragma once

#include <libsoup/soup.h>

#include "platform/foundation/HTTPCookie.h"

namespace platform::soup {

// A libsoup cookie as the platform layer hands cookies out.
HTTPCookie httpCookieFromSoup(SoupCookie* cookie);

}  // namespace platform::soup
