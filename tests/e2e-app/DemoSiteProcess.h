#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app_e2e {

// The demo site as a child process on the tests' port, and its request log.
class DemoSiteProcess {
 public:
  DemoSiteProcess() = default;
  ~DemoSiteProcess();
  DemoSiteProcess(const DemoSiteProcess&) = delete;
  DemoSiteProcess& operator=(const DemoSiteProcess&) = delete;

  // Starts the site and waits until it listens.
  ::testing::AssertionResult start();
  // Ends the site and waits until it has gone, so that its port refuses connections.
  void stop();

  // What the site recorded (GET /__log); null when it did not answer.
  nlohmann::json log() const;
  // The recorded registration requests; empty when the site did not answer.
  nlohmann::json registrations() const;
  // The paths of the pages whose load event the site heard of, in order.
  std::vector<std::string> loadedPages() const;

 private:
  GSubprocess* process_ = nullptr;
  GDataInputStream* output_ = nullptr;
};

}  // namespace app_e2e
