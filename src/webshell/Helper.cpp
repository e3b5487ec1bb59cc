/*
 * Asks the platform's reachability service afresh on each call whether the network can be reached,
 * with nothing cached between calls.
 */
#include "webshell/Helper.h"

#include <netinet/in.h>

#include <cstdint>

#include "platform/system/NetworkReachability.h"

bool Helper::isConnectedToNetwork() {
  sockaddr_in zeroAddress{};
  zeroAddress.sin_family = AF_INET;

  const auto reachability = platform::NetworkReachability::createWithAddress(zeroAddress);
  if (!reachability)
    return false;
  uint32_t flags = 0;
  if (!reachability->getFlags(flags))
    return false;
  const bool isReachable = (flags & platform::kReachabilityFlagsReachable) != 0;
  const bool needsConnection = (flags & platform::kReachabilityFlagsConnectionRequired) != 0;
  // A reachable address that still needs a connection established first counts as not connected.
  return isReachable && !needsConnection;
}
