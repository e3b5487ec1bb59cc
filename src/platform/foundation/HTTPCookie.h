#pragma once

#include <optional>
#include <string>

namespace platform {

// One cookie as a cookie store hands it out.
struct HTTPCookie {
  std::string name;
  std::string value;
  std::string domain;
  std::string path = "/";
  bool secure = false;
  bool httpOnly = false;
  // Seconds since the epoch; absent for a session cookie.
  std::optional<long long> expiresDate;

  friend bool operator==(const HTTPCookie&, const HTTPCookie&) = default;
};

}  // namespace platform
