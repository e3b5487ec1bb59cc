#pragma once

#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <functional>
#include <vector>

#include "platform/foundation/HTTPCookie.h"

namespace platform::desktop {

// Every cookie of the session, handed to the completion on a later turn of the main loop;
// none when the session's store cannot be read (reported on standard error).
void readAllCookies(WebKitNetworkSession* session,
                    std::function<void(std::vector<HTTPCookie>)> completion);

}  // namespace platform::desktop
