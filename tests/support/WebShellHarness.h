#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/headless/HeadlessBackend.h"
#include "platform/system/SystemVersion.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"
#include "support/Printers.h"
#include "support/TestBundle.h"
#include "webshell/ViewController.h"

namespace testing_support {

inline constexpr const char* kSiteConfig =
    R"({"base_url":"https://intranet.test/start","base_url_home_host":"intranet.test",)"
    R"("push_notifications_enabled":"true"})";

// A bundle with the project's storyboard and the given Config.json (none when absent), the
// chosen system version and a new headless backend: the state of a newly started app, also
// when an earlier test of the same process started one. It leaves the main queue and the HTTP
// client's cookie storage empty.
class WebShellHarness {
 public:
  explicit WebShellHarness(std::optional<std::string> configJson = kSiteConfig,
                           platform::OperatingSystemVersion version = {17, 0, 0});
  WebShellHarness(const WebShellHarness&) = delete;
  WebShellHarness& operator=(const WebShellHarness&) = delete;
  ~WebShellHarness();

  // The storyboard's initial scene in a visible window, as at launch.
  void showInitialScene();
  // Runs the main queue until nothing is pending.
  static void drain();

  platform::headless::HeadlessBackend& backend() const;
  platform::headless::HeadlessWebEngine& pageEngine(const std::shared_ptr<ViewController>& c) const;

  TestBundle bundle;
  std::shared_ptr<platform::UIWindow> window;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<ViewController> root;
};

// A new controller made from the storyboard by identifier, as pop-ups and opened pages are.
std::shared_ptr<ViewController> instantiateViewController();

}  // namespace testing_support
