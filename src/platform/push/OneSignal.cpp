/*
 * Keeps the push client in one process-wide State: the app's calls write and read it, and the
 * backend or a test answers prompts and delivers notifications through it. A prompt handler waits
 * there until an answer comes, then is posted once to the main queue.
 */
#include "platform/push/OneSignal.h"

#include "platform/foundation/DispatchQueue.h"

namespace platform {

OneSignal::State& OneSignal::state() {
  static State current;
  return current;
}

void OneSignal::initWithLaunchOptions(const std::optional<LaunchOptions>& launchOptions,
                                      std::string_view appId, ReceivedHandler received,
                                      OpenedHandler opened, const Settings& settings) {
  auto& s = state();
  // The player id, display type, preset answer and any waiting prompt are left as they were.
  s.started = true;
  s.launchOptions = launchOptions;
  s.appId = std::string(appId);
  s.received = std::move(received);
  s.opened = std::move(opened);
  s.settings = settings;
}

void OneSignal::setInFocusDisplayType(int displayType) {
  state().displayType = displayType;
}

void OneSignal::promptForPushNotifications(std::function<void(bool)> handler) {
  auto& s = state();
  // A second prompt replaces a waiting one, whose handler is then never called.
  s.pendingPrompt = std::move(handler);
  if (s.permissionAnswer)
    answerPrompt(*s.permissionAnswer);
}

void OneSignal::answerPrompt(bool accepted) {
  auto handler = std::move(state().pendingPrompt);
  // A moved-from std::function is not guaranteed to be empty; clearing it keeps a handler from
  // running twice.
  state().pendingPrompt = nullptr;
  if (!handler)
    return;
  DispatchQueue::main().async([handler = std::move(handler), accepted] { handler(accepted); });
}

std::optional<OSPermissionSubscriptionState> OneSignal::getPermissionSubscriptionState() {
  if (!state().started)
    return std::nullopt;
  return OSPermissionSubscriptionState{OSSubscriptionState{state().playerId}};
}

void OneSignal::deliverReceived(const std::optional<OSNotification>& notification) {
  if (state().received)
    state().received(notification);
}

void OneSignal::deliverOpened(const std::optional<OSNotificationOpenedResult>& result) {
  if (state().opened)
    state().opened(result);
}

void OneSignal::reset() {
  state() = State{};
}

}  // namespace platform
