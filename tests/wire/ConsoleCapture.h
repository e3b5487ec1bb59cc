#pragma once

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

#include "support/LoopbackServer.h"

namespace wire_testing {

// Collects what the app prints on the console while it lives. Unlike gtest's capture it can
// be read at any time, so a test can run the main loop until a response handler has printed.
class ConsoleCapture {
 public:
  ConsoleCapture() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
  ~ConsoleCapture() { std::cout.rdbuf(previous_); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  std::string text() const { return buffer_.str(); }

  // Runs the main loop until at least `count` lines were printed; whether they were.
  bool waitForLines(std::size_t count) {
    return testing_support::LoopbackServer::waitFor([this, count] {
      const std::string printed = text();
      return static_cast<std::size_t>(std::count(printed.begin(), printed.end(), '\n')) >= count;
    });
  }

 private:
  std::ostringstream buffer_;
  std::streambuf* previous_;
};

}  // namespace wire_testing
