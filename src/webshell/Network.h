#pragma once

#include <vector>

#include "platform/foundation/HTTPCookie.h"
#include "platform/http/HTTPTypes.h"

// Registers the device's push identifier with the firm's server.
class Network {
 public:
  Network() = delete;
  // Posts {"player-id": <identifier>} to the registration address with the given cookies,
  // once the push client has an identifier; without one it does nothing.
  static void registerPushPlayerId(const std::vector<platform::HTTPCookie>& cookies);
  static void playerIdResponseHandler(const platform::JSONResponse& response);
};
