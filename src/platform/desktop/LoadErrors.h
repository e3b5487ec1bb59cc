#pragma once

#include <glib.h>

#include "platform/webkit/WKTypes.h"

namespace platform::desktop {

// Whether the system has a network at all when a load fails.
enum class NetworkState { available, unavailable };

// The error a navigation delegate sees for WebKitGTK's load failure: the Foundation URL
// loading codes (NSURLErrorDomain) for network failures and WebKit's own domain for policy
// failures, so that the app can tell "offline" from "server down" as on the phone. Without a
// network, every network failure reads as "offline".
NSError nsErrorFromLoadFailure(const GError* error, NetworkState network);

}  // namespace platform::desktop
