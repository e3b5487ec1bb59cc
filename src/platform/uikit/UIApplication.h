#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"
#include "platform/foundation/UserActivity.h"

namespace platform {

class UIApplication;
class UIWindow;

using LaunchOptions = std::map<std::string, std::string>;

// What the app tells the system about its life; every method but the launch may be left out.
class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;

  std::shared_ptr<UIWindow> window;

  virtual bool applicationDidFinishLaunchingWithOptions(
      UIApplication& application, const std::optional<LaunchOptions>& launchOptions) = 0;
  virtual bool applicationContinueUserActivity(
      UIApplication& /*application*/, const NSUserActivity& /*activity*/,
      const std::function<void()>& /*restorationHandler*/) {
    return false;
  }
  virtual void applicationWillResignActive(UIApplication&) {}
  virtual void applicationDidEnterBackground(UIApplication&) {}
  virtual void applicationWillEnterForeground(UIApplication&) {}
  virtual void applicationDidBecomeActive(UIApplication&) {}
  virtual void applicationWillTerminate(UIApplication&) {}
};

// The running app: its delegate, its key window, the status bar's network activity flag and
// the system's opener of outside addresses.
class UIApplication {
 public:
  static UIApplication& shared();

  const std::shared_ptr<UIApplicationDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::shared_ptr<UIWindow>& keyWindow() const { return keyWindow_; }
  void setKeyWindow(std::shared_ptr<UIWindow> window) { keyWindow_ = std::move(window); }

  bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
  void setNetworkActivityIndicatorVisible(bool visible);

  // True only when the system has a handler for the address.
  bool canOpenURL(const URL& url) const;
  // Starts the hand-over to the system; the outcome is not reported.
  void openURL(const URL& url);

  // The app's associated domains ("host" or "host/*"): the addresses the system hands to
  // the app as universal links instead of opening them elsewhere.
  const std::vector<std::string>& associatedDomains() const { return associatedDomains_; }
  void setAssociatedDomains(std::vector<std::string> domains) {
    associatedDomains_ = std::move(domains);
  }

  // Forgets the delegate and the window (between tests).
  void reset();

 private:
  UIApplication() = default;
  std::shared_ptr<UIApplicationDelegate> delegate_;
  std::shared_ptr<UIWindow> keyWindow_;
  bool networkActivityIndicatorVisible_ = false;
  std::vector<std::string> associatedDomains_;
};

// Runs the app: makes the delegate, loads the main storyboard into a window, calls the
// launch handler, shows the window, then runs the backend's main loop until the app quits.
int UIApplicationMain(int argc, char** argv,
                      const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate);

// The launch without the main loop: what UIApplicationMain does before it runs the loop.
void launchApplication(const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate,
                       const std::optional<LaunchOptions>& launchOptions);

}  // namespace platform
