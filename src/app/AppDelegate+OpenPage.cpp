// Pages opened from outside the app: an opened notification that names one, or a
// universal link, replaces the window's whole content.
#include "app/AppDelegate.h"
#include "configuration/Strings.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/URLRequest.h"
#include "platform/uikit/UIStoryboard.h"
#include "platform/uikit/UIWindow.h"
#include "webshell/ViewController.h"

using namespace platform;

namespace {

constexpr std::string_view kTargetUrlKey = "targetUrl";
constexpr std::string_view kTargetNotFound = "Target url not found. Default URL will be used.";

const nlohmann::json* additionalData(const std::optional<OSNotificationOpenedResult>& result) {
  if (!result || !result->notification || !result->notification->payload ||
      !result->notification->payload->additionalData) {
    return nullptr;
  }
  return &*result->notification->payload->additionalData;
}

}  // namespace

void AppDelegate::notificationOpenedHandler(
    const std::optional<OSNotificationOpenedResult>& result) {
  Console::debugPrint("Notification tapped");

  const nlohmann::json* data = additionalData(result);
  const nlohmann::json* target = nullptr;
  if (data && data->is_object()) {
    const auto it = data->find(kTargetUrlKey);
    if (it != data->end() && it->is_string())
      target = &*it;
  }
  if (target == nullptr) {
    Console::debugPrint(kTargetNotFound);
    return;
  }

  const auto& text = target->get_ref<const std::string&>();
  Console::debugPrint("Target url string: " + text);
  const auto address = URL::fromString(text);
  // Only a web page is shown: a local file or another scheme's address is as invalid here.
  if (!address || !address->isWebAddress()) {
    Console::debugPrint("The url parameter is not valid. Open url failed.");
    return;
  }
  showPageAsRoot(*address);
}

bool AppDelegate::applicationContinueUserActivity(UIApplication& /*application*/,
                                                  const NSUserActivity& userActivity,
                                                  const std::function<void()>& /*restoration*/) {
  Console::debugPrint("universal link tapped");
  if (userActivity.activityType.empty())
    return true;
  // Without a web page address there is nothing to show; the base address stays, so pages
  // can still load.
  if (!userActivity.webpageURL || !userActivity.webpageURL->isWebAddress())
    return true;

  universalLinkURL = userActivity.webpageURL;
  configService->setBaseURL(universalLinkURL);
  showPageAsRoot(*universalLinkURL);
  return true;
}

void AppDelegate::showPageAsRoot(const URL& address) {
  const URLRequest pageRequest(address);
  const auto storyboard = UIStoryboard::storyboardWithName(Strings::Storyboard::main);
  std::shared_ptr<ViewController> controller;
  if (storyboard) {
    controller = std::dynamic_pointer_cast<ViewController>(
        storyboard->instantiateViewControllerWithIdentifier(Strings::ViewController::identifier));
  }
  if (!controller)
    return;
  controller->request = pageRequest;
  if (window) {
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
  }
}
