#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app_e2e {

// The app's program (built with the demo site as its server) run as a child process, as a
// user starts it, on the test's display. It reaches no session bus, so that it never hands
// itself to another instance, and its standard error goes to a file.
class AppProcess {
 public:
  AppProcess() = default;
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  // Starts the program with these arguments after the bundle's; the environment adds to the
  // test's own.
  ::testing::AssertionResult start(const std::filesystem::path& bundle,
                                   const std::vector<std::string>& arguments,
                                   const std::map<std::string, std::string>& environment = {});
  // Asks the program to end as the system does (SIGTERM) and waits until it has; success
  // when it ended by itself with status 0 rather than by the signal.
  ::testing::AssertionResult terminate();
  // Waits until the program ends by itself; success when it ended with status 0.
  ::testing::AssertionResult waitForEnd();
  // The program's process id; empty when it does not run.
  std::string pid() const;
  // What the program wrote to its standard error so far.
  std::string errors() const;

 private:
  GSubprocess* process_ = nullptr;
  std::filesystem::path errorFile_;
};

}  // namespace app_e2e
