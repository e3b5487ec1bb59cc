#include "support/WebShellHarness.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/push/OneSignal.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIStoryboard.h"

namespace testing_support {

using namespace platform;

WebShellHarness::WebShellHarness(std::optional<std::string> configJson,
                                 OperatingSystemVersion version) {
  bundle.copyProjectResources();
  std::filesystem::remove(bundle.path() / "Config.json");
  if (configJson)
    bundle.write("Config.json", *configJson);
  SystemVersion::setCurrent(version);
  UIStoryboard::registerViewControllerClass<ViewController>("ViewController");
}

WebShellHarness::~WebShellHarness() {
  window.reset();
  UIApplication::shared().reset();
  OneSignal::reset();
  drain();
}

void WebShellHarness::showInitialScene() {
  const auto storyboard = UIStoryboard::storyboardWithName("Main");
  navigation = std::dynamic_pointer_cast<UINavigationController>(
      storyboard->instantiateInitialViewController());
  root = std::dynamic_pointer_cast<ViewController>(navigation->viewControllers().front());
  window = std::make_shared<UIWindow>(CGRect{0, 0, 375, 667});
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
}

void WebShellHarness::drain() {
  DispatchQueue::drainMain();
}

headless::HeadlessBackend& WebShellHarness::backend() const {
  return headless::HeadlessBackend::instance();
}

headless::HeadlessWebEngine& WebShellHarness::engineOf(
    const std::shared_ptr<ViewController>& controller) const {
  if (controller->wkWebView)
    return headless::engineOf(*controller->wkWebView);
  return headless::engineOf(*controller->webView);
}

std::shared_ptr<ViewController> instantiateViewController() {
  return std::dynamic_pointer_cast<ViewController>(
      UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(
          "ViewController"));
}

}  // namespace testing_support
