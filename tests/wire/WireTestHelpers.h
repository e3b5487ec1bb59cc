#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/foundation/HTTPCookie.h"
#include "platform/http/HTTPClient.h"
#include "support/LoopbackServer.h"

namespace wire_testing {

// The built-in server address of the test build, and the registration it receives.
inline constexpr std::uint16_t kBuiltInPort = INTRANET_TEST_PORT;
inline constexpr const char* kPlayerId = "c0ffee00-1234-4abc-9def-0123456789ab";
inline constexpr const char* kRegisterPath = "/api/onesignal/register";

inline platform::HTTPCookie cookie(std::string name, std::string value, std::string domain,
                                   std::string path = "/") {
  platform::HTTPCookie c;
  c.name = std::move(name);
  c.value = std::move(value);
  c.domain = std::move(domain);
  c.path = std::move(path);
  return c;
}

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    set(value);
  }
  ~ScopedEnvironment() { set(old_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

// Attaches a JSON handler and runs the main loop until it has been called; nothing when it
// was not called in time.
inline std::optional<platform::JSONResponse> awaitJSON(platform::DataRequest& request) {
  std::optional<platform::JSONResponse> response;
  request.responseJSON([&response](const platform::JSONResponse& r) { response = r; });
  testing_support::LoopbackServer::waitFor([&response] { return response.has_value(); });
  return response;
}

inline platform::URL urlOf(const std::string& text) {
  return platform::URL::fromString(text).value();
}

}  // namespace wire_testing
