#pragma once

#include <memory>
#include <string>

#include "platform/Backend.h"

namespace platform::desktop {

class MainWindow;
class Presentations;

// The backend on GTK 4 and WebKitGTK: web views are WebKitWebViews in one shared session,
// the key window's views are GTK widgets in the app's window, alerts and the in-app browser
// are modal windows, and the system's answers come from GIO.
class DesktopBackend final : public Backend {
 public:
  DesktopBackend();
  ~DesktopBackend() override;

  static DesktopBackend& instance();

  std::shared_ptr<WebEngine> makeWebEngine(const WKWebViewConfiguration& configuration) override;
  void getAllCookies(std::function<void(std::vector<HTTPCookie>)> completion) override;
  bool canOpenURL(const URL& url) override;
  void openURL(const URL& url) override;
  std::optional<uint32_t> reachabilityFlags(const sockaddr_in& address) override;
  void networkActivityIndicatorDidChange(bool visible) override;
  void viewHierarchyDidChange() override;
  void didPresent(UIViewController& presenter, UIViewController& presented, bool animated) override;
  void didDismiss(UIViewController& presented) override;
  void runApplication(int argc, char** argv, const Launch& launch) override;
  // A desktop window's size rather than a phone's: the size web browsers open at.
  CGRect screenBounds() const override { return {0, 0, 1024, 768}; }

  // The app's window, there once the app has launched; null before and after.
  MainWindow* mainWindow() const { return mainWindow_.get(); }
  // Shows the window (null: lets it go); what was presented before is shown above it.
  void setMainWindow(std::unique_ptr<MainWindow> window);
  // Raises the app's window, with what it presents above it.
  void presentMainWindow();
  Presentations& presentations() { return *presentations_; }

 private:
  std::unique_ptr<Presentations> presentations_;
  std::unique_ptr<MainWindow> mainWindow_;
  bool networkActivityVisible_ = false;
};

}  // namespace platform::desktop
