#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppDelegate.h"
#include "platform/push/OneSignal.h"
#include "platform/services/CrashReporter.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"
#include "support/WebShellHarness.h"

namespace app_testing {

// The app delegate, noting what its launch handler found and what it answered, so that a
// test can see the state the platform set up before the handler ran.
class RecordingAppDelegate : public AppDelegate {
 public:
  bool applicationDidFinishLaunchingWithOptions(
      platform::UIApplication& application,
      const std::optional<platform::LaunchOptions>& launchOptions) override {
    rootAtLaunch = window ? window->rootViewController() : nullptr;
    pushStartedAtLaunch = platform::OneSignal::state().started;
    returned = AppDelegate::applicationDidFinishLaunchingWithOptions(application, launchOptions);
    return *returned;
  }

  std::shared_ptr<platform::UIViewController> rootAtLaunch;
  bool pushStartedAtLaunch = false;
  std::optional<bool> returned;
};

// Launches the app as UIApplicationMain does before its main loop; the delegate it made.
template <typename Delegate = AppDelegate>
std::shared_ptr<Delegate> launchApp(
    const std::optional<platform::LaunchOptions>& launchOptions = std::nullopt) {
  platform::launchApplication([] { return std::make_shared<Delegate>(); }, launchOptions);
  return std::dynamic_pointer_cast<Delegate>(platform::UIApplication::shared().delegate());
}

// The storyboard's first page inside the launched window's navigation controller.
inline std::shared_ptr<ViewController> firstPage(const AppDelegate& delegate) {
  const auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(
      delegate.window->rootViewController());
  if (!navigation || navigation->viewControllers().empty())
    return nullptr;
  return std::dynamic_pointer_cast<ViewController>(navigation->viewControllers().front());
}

// An opened-notification result whose payload carries the given additional data.
inline platform::OSNotificationOpenedResult openedWithData(nlohmann::json data) {
  platform::OSNotificationPayload payload;
  payload.notificationID = "notification-1";
  payload.title = "News";
  payload.body = "Something happened";
  payload.additionalData = std::move(data);
  return platform::OSNotificationOpenedResult{platform::OSNotification{std::move(payload)}};
}

}  // namespace app_testing
