#include "support/WebShellHarness.h"

#include "configuration/ASConfigService.h"
#include "platform/Backend.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/push/OneSignal.h"
#include "platform/services/CrashReporter.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIStoryboard.h"
#include "support/HTTPCookies.h"
#include "webshell/FirstLoad.h"

namespace testing_support {

using namespace platform;

WebShellHarness::WebShellHarness(std::optional<std::string> configJson,
                                 OperatingSystemVersion version) {
  // Each harness stands for a new start of the app, also when a program runs every test in
  // one process: the work an earlier test left on the main queue runs against the backend it
  // was meant for, then the process-wide state is put back as a new process has it.
  drain();
  Backend::install(std::make_unique<headless::HeadlessBackend>());
  UIApplication::shared().reset();
  UIApplication::shared().setAssociatedDomains({});
  OneSignal::reset();
  CrashReporter::reset();
  AnalyticsClient::reset();
  isFirstLoad = true;
  // The shared configuration is made, if it was not yet, while the bundle is still empty, so
  // that the file below is read once, as a new process reads it.
  const auto& configuration = ASConfigService::shared();

  bundle.copyProjectResources();
  std::filesystem::remove(bundle.path() / "Config.json");
  if (configJson)
    bundle.write("Config.json", *configJson);
  configuration->config = ASConfigService().config;
  SystemVersion::setCurrent(version);
  UIStoryboard::registerViewControllerClass<ViewController>("ViewController");
}

WebShellHarness::~WebShellHarness() {
  window.reset();
  UIApplication::shared().reset();
  OneSignal::reset();
  drain();
  // Not at the start: making the HTTP client there would read the info settings before the
  // test has written its own.
  forgetHTTPCookies();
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

headless::HeadlessWebEngine& WebShellHarness::pageEngine(
    const std::shared_ptr<ViewController>& controller) const {
  if (controller->wkWebView)
    return headless::engineBeneath(*controller->wkWebView);
  return headless::engineBeneath(*controller->webView);
}

std::shared_ptr<ViewController> instantiateViewController() {
  return std::dynamic_pointer_cast<ViewController>(
      UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(
          "ViewController"));
}

}  // namespace testing_support
