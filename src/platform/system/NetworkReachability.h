#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>

namespace platform {

// Reachability flags of an address, as the system reports them.
enum ReachabilityFlags : uint32_t {
  kReachabilityFlagsTransientConnection = 1,
  kReachabilityFlagsReachable = 2,
  kReachabilityFlagsConnectionRequired = 4,
  kReachabilityFlagsIsWWAN = 1u << 18,
};

class NetworkReachability {
 public:
  // Absent when the system cannot make a reference for the address.
  static std::optional<NetworkReachability> createWithAddress(const sockaddr_in& address);

  // Reads the flags once; false when they cannot be read.
  bool getFlags(uint32_t& flags) const;

 private:
  explicit NetworkReachability(const sockaddr_in& address) : address_(address) {}
  sockaddr_in address_;
};

}  // namespace platform
