#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/foundation/URL.h"

namespace platform {

// A plain URL request: GET, the protocol's own cache policy, a 60-second time-out.
struct URLRequest {
  enum class CachePolicy { useProtocolCachePolicy };

  URLRequest() = default;
  explicit URLRequest(URL address) : url(std::move(address)) {}

  std::optional<URL> url;
  std::string httpMethod = "GET";
  CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy;
  std::chrono::seconds timeoutInterval{60};

  friend bool operator==(const URLRequest&, const URLRequest&) = default;
};

}  // namespace platform
