#pragma once

#include <string>
#include <vector>

namespace platform {

// The crash reporter of an outside service. It reads its settings, among them its API key,
// from its own entry "CrashReporter" of the bundle's info settings.
class CrashReporter {
 public:
  // Starts once with its kits; true when it runs. A missing or malformed entry is reported
  // on standard error and the reporter stays off.
  static bool startWithKits(const std::vector<std::string>& kits);
  static bool isRunning();
  static int startCount();
  static void reset();
};

// The analytics client of an outside service. It reads its keys from a resource of its own
// in the bundle, "Analytics-Info.json".
class AnalyticsClient {
 public:
  // Starts once; true when it runs. A missing or malformed resource is reported on standard
  // error and the client stays off.
  static bool configure();
  static bool isRunning();
  static int startCount();
  static void reset();
};

}  // namespace platform
