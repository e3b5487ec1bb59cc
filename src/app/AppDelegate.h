#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "configuration/ASConfigService.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserActivity.h"
#include "platform/push/OneSignal.h"
#include "platform/uikit/UIApplication.h"

// The application delegate: the launch, the push client's handlers, and pages opened from
// notifications and universal links. `window` comes from the platform's delegate base.
class AppDelegate : public platform::UIApplicationDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  // The first use of the configuration: the file is read here.
  AppDelegate();

  std::shared_ptr<ASConfigService> configService;
  std::optional<platform::URL> universalLinkURL;

  bool applicationContinueUserActivity(platform::UIApplication& application,
                                       const platform::NSUserActivity& userActivity,
                                       const std::function<void()>& restorationHandler) override;
  bool applicationDidFinishLaunchingWithOptions(
      platform::UIApplication& application,
      const std::optional<platform::LaunchOptions>& launchOptions) override;
  void applicationWillResignActive(platform::UIApplication&) override {}
  void applicationDidEnterBackground(platform::UIApplication&) override {}
  void applicationWillEnterForeground(platform::UIApplication&) override {}
  void applicationDidBecomeActive(platform::UIApplication&) override {}
  void applicationWillTerminate(platform::UIApplication&) override {}

  static void notificationReceivedHandler(
      const std::optional<platform::OSNotification>& notification);
  static void pushPromptResponseHandler(bool accepted);
  void notificationOpenedHandler(const std::optional<platform::OSNotificationOpenedResult>& result);

 private:
  void setupPushNotifications(const std::optional<platform::LaunchOptions>& launchOptions);
  // Shows the page as the window's whole content, in place of the previous root.
  void showPageAsRoot(const platform::URL& address);
};
