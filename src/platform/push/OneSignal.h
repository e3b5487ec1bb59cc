#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/uikit/UIApplication.h"

namespace platform {

struct OSNotificationPayload {
  std::string notificationID;
  std::string title;
  std::string body;
  // The sender's key-value data; absent when the notification carries none.
  std::optional<nlohmann::json> additionalData;
};

struct OSNotification {
  std::optional<OSNotificationPayload> payload;
};

struct OSNotificationOpenedResult {
  std::optional<OSNotification> notification;
};

struct OSSubscriptionState {
  // The player identifier: absent until the client has registered with its service.
  std::optional<std::string> userId;
};

struct OSPermissionSubscriptionState {
  OSSubscriptionState subscriptionStatus;
};

// The push service's client. It receives the device token and the notifications by itself;
// the app starts it, sets how notifications in front are shown, asks for permission and
// reads the player identifier. A backend (or a test) stands in for the service.
class OneSignal {
 public:
  using ReceivedHandler = std::function<void(const std::optional<OSNotification>&)>;
  using OpenedHandler = std::function<void(const std::optional<OSNotificationOpenedResult>&)>;
  using Settings = std::map<std::string, bool, std::less<>>;

  static constexpr std::string_view kOSSettingsKeyAutoPrompt = "kOSSettingsKeyAutoPrompt";
  static constexpr int kOSNotificationDisplayTypeNone = 0;
  static constexpr int kOSNotificationDisplayTypeInAppAlert = 1;
  static constexpr int kOSNotificationDisplayTypeNotification = 2;

  static void initWithLaunchOptions(const std::optional<LaunchOptions>& launchOptions,
                                    std::string_view appId, ReceivedHandler received,
                                    OpenedHandler opened, const Settings& settings);
  static void setInFocusDisplayType(int displayType);
  // Asks the user; the answer reaches the handler once, on the main queue.
  static void promptForPushNotifications(std::function<void(bool)> handler);
  static std::optional<OSPermissionSubscriptionState> getPermissionSubscriptionState();

  // The service's side, driven by the backend or a test.
  struct State {
    bool started = false;
    std::optional<LaunchOptions> launchOptions;
    std::string appId;
    Settings settings;
    int displayType = kOSNotificationDisplayTypeInAppAlert;
    ReceivedHandler received;
    OpenedHandler opened;
    std::function<void(bool)> pendingPrompt;
    // When set, a prompt is answered with it on the next turn of the main queue.
    std::optional<bool> permissionAnswer;
    std::optional<std::string> playerId;
  };
  static State& state();
  // The user answers a prompt that is waiting.
  static void answerPrompt(bool accepted);
  static void deliverReceived(const std::optional<OSNotification>& notification);
  static void deliverOpened(const std::optional<OSNotificationOpenedResult>& result);
  static void reset();
};

}  // namespace platform
