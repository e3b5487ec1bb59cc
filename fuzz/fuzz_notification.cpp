// An opened notification's additional data, as the push service hands it to the app. The
// input is the data's JSON text, optionally followed by a NUL byte and the text of
// "targetUrl" (added to, or replacing the one in, an object). An empty JSON part leaves
// out one layer of the result in turn, as a service may.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/AppDelegate.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIStoryboard.h"
#include "platform/uikit/UIWindow.h"
#include "webshell/ViewController.h"

using namespace platform;
using fuzz_support::require;

namespace {

std::shared_ptr<AppDelegate> delegate;

// The storyboard's initial scene in a visible window, as at launch.
std::shared_ptr<UIWindow> makeWindow() {
  const auto storyboard = UIStoryboard::storyboardWithName("Main");
  require(storyboard != nullptr, "the project's storyboard loads");
  auto window = std::make_shared<UIWindow>(CGRect{0, 0, 375, 667});
  window->setRootViewController(storyboard->instantiateInitialViewController());
  window->makeKeyAndVisible();
  return window;
}

std::optional<OSNotificationOpenedResult> resultWithoutData(size_t size) {
  switch (size % 4) {
    case 0:
      return std::nullopt;
    case 1:
      return OSNotificationOpenedResult{};
    case 2:
      return OSNotificationOpenedResult{OSNotification{}};
    default:
      return OSNotificationOpenedResult{OSNotification{OSNotificationPayload{}}};
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz_support::silenceStandardOutput();
  fuzz_support::makeTemporaryBundle(/*withProjectResources=*/true);
  UIStoryboard::registerViewControllerClass<ViewController>("ViewController");
  delegate = std::make_shared<AppDelegate>();
  delegate->window = makeWindow();
  DispatchQueue::drainMain();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto input = fuzz_support::asText(data, size);
  const auto split = input.find('\0');
  const auto jsonText = input.substr(0, split);
  const std::optional<std::string_view> targetText =
      split == std::string_view::npos ? std::nullopt : std::optional(input.substr(split + 1));

  std::optional<OSNotificationOpenedResult> result;
  if (jsonText.empty()) {
    result = resultWithoutData(size);
  } else {
    auto additionalData = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (additionalData.is_discarded())
      return -1;  // Not JSON: the service never hands such data over.
    // The target may be any bytes, not only valid UTF-8: the handler must cope with both.
    if (targetText && additionalData.is_object())
      additionalData["targetUrl"] = std::string(*targetText);
    OSNotificationPayload payload;
    payload.additionalData = std::move(additionalData);
    result = OSNotificationOpenedResult{OSNotification{std::move(payload)}};
  }

  const auto rootBefore = delegate->window->rootViewController();
  delegate->notificationOpenedHandler(result);
  DispatchQueue::drainMain();

  // The page is shown exactly when the data names a valid web (http or https) address.
  std::optional<URL> expected;
  if (result && result->notification && result->notification->payload &&
      result->notification->payload->additionalData) {
    const auto& json = *result->notification->payload->additionalData;
    if (json.is_object() && json.contains("targetUrl") && json["targetUrl"].is_string())
      expected = URL::fromString(json["targetUrl"].get_ref<const std::string&>());
    if (expected && !expected->isWebAddress())
      expected.reset();
  }
  const auto rootAfter = delegate->window->rootViewController();
  if (!expected) {
    require(rootAfter == rootBefore, "without a valid target the window keeps its page");
  } else {
    const auto controller = std::dynamic_pointer_cast<ViewController>(rootAfter);
    require(controller != nullptr && rootAfter != rootBefore,
            "a valid target replaces the window's root with a new page");
    require(controller->request.url == expected, "the new page asks for the target address");
  }
  return 0;
}
