// The program's single-instance start with a delegate that only writes down what reaches it,
// one line on standard output each: "launch", "activity ADDRESS" for a universal link and
// "opened JSON" for an opened notification. Its universal links are those of
// intranet.example.com. A universal link whose path is /close closes the window, which ends
// the program; with INTRANET_PROBE_CLOSE=1 in the environment the window closes as soon as
// the first start's command line has been handled.

#include <gtk/gtk.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/MainWindow.h"
#include "platform/foundation/UserActivity.h"
#include "platform/push/OneSignal.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"

namespace {

using namespace platform;

void print(const std::string& line) {
  std::cout << line << std::endl;
}

void closeWindowSoon() {
  g_idle_add_once(
      [](gpointer) {
        desktop::MainWindow* window = desktop::DesktopBackend::instance().mainWindow();
        if (window != nullptr && window->window() != nullptr)
          gtk_window_close(window->window());
      },
      nullptr);
}

class ProbeDelegate : public UIApplicationDelegate {
 public:
  bool applicationDidFinishLaunchingWithOptions(
      UIApplication&, const std::optional<LaunchOptions>& options) override {
    print("launch");
    OneSignal::initWithLaunchOptions(
        options, "probe-app-id", nullptr,
        [](const std::optional<OSNotificationOpenedResult>& result) {
          print("opened " + result->notification->payload->additionalData->dump());
        },
        {});
    window = std::make_shared<UIWindow>(Backend::current().screenBounds());
    window->setRootViewController(std::make_shared<UIViewController>(std::nullopt, nullptr));
    window->makeKeyAndVisible();
    const char* close = std::getenv("INTRANET_PROBE_CLOSE");
    if (close != nullptr && std::string(close) == "1")
      closeWindowSoon();
    return true;
  }

  bool applicationContinueUserActivity(UIApplication&, const NSUserActivity& activity,
                                       const std::function<void()>&) override {
    if (!activity.webpageURL)
      return true;
    print("activity " + activity.webpageURL->absoluteString());
    const std::string& address = activity.webpageURL->absoluteString();
    if (address.size() >= 6 && address.compare(address.size() - 6, 6, "/close") == 0)
      closeWindowSoon();
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  UIApplication::shared().setAssociatedDomains({"intranet.example.com", "intranet.example.com/*"});
  UIApplicationMain(argc, argv, [] { return std::make_shared<ProbeDelegate>(); });
  UIApplication::shared().reset();
  OneSignal::reset();
  return 0;
}
