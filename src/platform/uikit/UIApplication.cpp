/*
 * Holds the single application object and drives the launch. UIApplicationMain hands the backend's
 * main loop a callback that runs launchApplication. That function makes the delegate, installs it
 * on the shared application, puts the main storyboard's initial controller in a new window, calls
 * the delegate's launch method and then shows the window. The network-indicator and URL calls go
 * straight to the current backend.
 */
#include "platform/uikit/UIApplication.h"

#include <iostream>

#include "platform/Backend.h"
#include "platform/foundation/Bundle.h"
#include "platform/uikit/UIStoryboard.h"
#include "platform/uikit/UIWindow.h"

namespace platform {

UIApplication& UIApplication::shared() {
  static UIApplication application;
  return application;
}

void UIApplication::setNetworkActivityIndicatorVisible(bool visible) {
  networkActivityIndicatorVisible_ = visible;
  Backend::current().networkActivityIndicatorDidChange(visible);
}

bool UIApplication::canOpenURL(const URL& url) const {
  return Backend::current().canOpenURL(url);
}

void UIApplication::openURL(const URL& url) {
  Backend::current().openURL(url);
}

void UIApplication::reset() {
  delegate_.reset();
  keyWindow_.reset();
  networkActivityIndicatorVisible_ = false;
}

void launchApplication(const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate,
                       const std::optional<LaunchOptions>& launchOptions) {
  auto& application = UIApplication::shared();
  auto delegate = makeDelegate();
  application.setDelegate(delegate);

  // The storyboard named by the info settings becomes the window's root before the launch.
  const auto storyboardName = Bundle::main().infoString("UIMainStoryboardFile").value_or("Main");
  if (const auto storyboard = UIStoryboard::storyboardWithName(storyboardName)) {
    auto window = std::make_shared<UIWindow>(Backend::current().screenBounds());
    window->setRootViewController(storyboard->instantiateInitialViewController());
    delegate->window = window;
  } else {
    std::cerr << "The main storyboard \"" << storyboardName << "\" could not be loaded\n";
  }

  delegate->applicationDidFinishLaunchingWithOptions(application, launchOptions);
  // A window the delegate set during launch is shown too. With no window at all, nothing is made
  // key.
  if (delegate->window)
    delegate->window->makeKeyAndVisible();
}

int UIApplicationMain(int argc, char** argv,
                      const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate) {
  Backend::current().runApplication(argc, argv, [makeDelegate](const auto& launchOptions) {
    launchApplication(makeDelegate, launchOptions);
  });
  // The app's result is not passed on.
  return 0;
}

}  // namespace platform
