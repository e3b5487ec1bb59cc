#pragma once

#include <chrono>
#include <functional>

namespace app_e2e {

// Runs the main loop until the condition holds or the time is up; whether it holds. Nothing
// in these tests waits for time alone: the limit only ends a wait that would never end.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace app_e2e
