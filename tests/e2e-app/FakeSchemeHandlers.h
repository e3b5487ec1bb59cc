#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app_e2e {

// The system's default handlers of some address schemes, replaced by a logger that writes
// down every address it is started with, one log per scheme. They live in a temporary data
// and configuration folder that GIO is pointed at, so that a test sees what the app hands to
// the system whether or not the machine has a program for the scheme. GIO reads the folders
// at its first use: install() must run before the app starts.
class FakeSchemeHandlers {
 public:
  explicit FakeSchemeHandlers(std::vector<std::string> schemes);
  ~FakeSchemeHandlers();
  FakeSchemeHandlers(const FakeSchemeHandlers&) = delete;
  FakeSchemeHandlers& operator=(const FakeSchemeHandlers&) = delete;

  // Writes the handlers and points XDG_DATA_HOME and XDG_CONFIG_HOME at them.
  void install();

  // The addresses the scheme's handler was started with, in order.
  std::vector<std::string> received(const std::string& scheme) const;
  const std::vector<std::string>& schemes() const { return schemes_; }

 private:
  std::filesystem::path logOf(const std::string& scheme) const;

  std::vector<std::string> schemes_;
  std::filesystem::path folder_;
};

}  // namespace app_e2e
