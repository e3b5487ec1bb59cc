/*
 * Starts the crash reporter, analytics and the push client at launch, and sends push events to the
 * delegate's handlers. The opened handler reaches this delegate through shared_from_this, so a
 * shared_ptr must already own the delegate when launch runs, as main's factory ensures. The
 * received and prompt handlers are static and only log.
 */
#include "app/AppDelegate.h"

#include "configuration/Strings.h"
#include "platform/foundation/Console.h"
#include "platform/services/CrashReporter.h"

using namespace platform;

AppDelegate::AppDelegate() : configService(ASConfigService::shared()) {}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(
    UIApplication& /*application*/, const std::optional<LaunchOptions>& launchOptions) {
  // A client whose keys are missing reports it and stays off; the launch goes on.
  CrashReporter::startWithKits({"Crashlytics"});
  AnalyticsClient::configure();
  setupPushNotifications(launchOptions);
  return true;
}

void AppDelegate::setupPushNotifications(const std::optional<LaunchOptions>& launchOptions) {
  // Turns off the push client's own prompt, so permission is asked only by the
  // promptForPushNotifications call below.
  const OneSignal::Settings settings = {{std::string(OneSignal::kOSSettingsKeyAutoPrompt), false}};
  // The opened handler shows pages in this delegate's window, so it keeps the delegate.
  OneSignal::initWithLaunchOptions(
      launchOptions, Strings::OneSignal::appId, &AppDelegate::notificationReceivedHandler,
      [self = shared_from_this()](const std::optional<OSNotificationOpenedResult>& result) {
        self->notificationOpenedHandler(result);
      },
      settings);
  OneSignal::setInFocusDisplayType(OneSignal::kOSNotificationDisplayTypeNotification);
  OneSignal::promptForPushNotifications(&AppDelegate::pushPromptResponseHandler);
}

void AppDelegate::notificationReceivedHandler(const std::optional<OSNotification>& notification) {
  if (!notification)
    return;
  Console::debugPrint("New notification received");
}

void AppDelegate::pushPromptResponseHandler(bool accepted) {
  Console::print(std::string("User accepted notifications: ") + (accepted ? "true" : "false"));
}
