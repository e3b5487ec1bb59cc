#pragma once

#include <functional>

namespace platform {

// The main queue is GLib's default main context; work for "the next turn of the main
// queue" is an idle source on it.
class DispatchQueue {
 public:
  static DispatchQueue& main();

  void async(std::function<void()> work);

  // Runs the main context until nothing is pending (tests and headless runs).
  static void drainMain();

 private:
  DispatchQueue() = default;
};

}  // namespace platform
