/*
 * Reachability references for IPv4 addresses whose flags come from the current backend.
 */
#include "platform/system/NetworkReachability.h"

#include "platform/Backend.h"

namespace platform {

std::optional<NetworkReachability> NetworkReachability::createWithAddress(
    const sockaddr_in& address) {
  if (address.sin_family != AF_INET)
    return std::nullopt;
  return NetworkReachability(address);
}

bool NetworkReachability::getFlags(uint32_t& flags) const {
  const auto answer = Backend::current().reachabilityFlags(address_);
  if (!answer)
    return false;
  // On failure flags is left untouched, so callers must check the result.
  flags = *answer;
  return true;
}

}  // namespace platform
