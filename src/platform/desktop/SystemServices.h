#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/URL.h"

namespace platform::desktop {

// The desktop's answers to the questions an app asks its system, through GIO.
namespace SystemServices {

// True for web addresses (the app shows them itself) and for schemes with a default handler.
bool canOpenURL(const URL& url);
// Hands the address to its default handler; a failure is reported on standard error.
void openURL(const URL& url);
// Reachable when the system has a network, nothing otherwise.
uint32_t reachabilityFlags();

}  // namespace SystemServices

}  // namespace platform::desktop
