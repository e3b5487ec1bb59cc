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
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  static DesktopBackend& instance();

  // The app's window, there once the app has launched; null before and after.
  MainWindow* mainWindow() const { return mainWindow_.get(); }
  // Shows the window (null: lets it go); what was presented before is shown above it.
  void setMainWindow(std::unique_ptr<MainWindow> window);
  // Raises the app's window, with what it presents above it.
  void presentMainWindow();
  Presentations& presentations() { return *presentations_; }

 private:
  std::shared_ptr<WebEngine> makeWebEngineImpl(
      const WKWebViewConfiguration& configuration) override;
  void getAllCookiesImpl(std::function<void(std::vector<HTTPCookie>)> completion) override;
  bool canOpenURLImpl(const URL& url) override;
  void openURLImpl(const URL& url) override;
  std::optional<uint32_t> reachabilityFlagsImpl(const sockaddr_in& address) override;
  void networkActivityIndicatorDidChangeImpl(bool visible) override;
  void viewHierarchyDidChangeImpl() override;
  void didPresentImpl(UIViewController& presenter, UIViewController& presented,
                      bool animated) override;
  void didDismissImpl(UIViewController& presented) override;
  void runApplicationImpl(int argc, char** argv, const Launch& launch) override;
  // A desktop window's size rather than a phone's: the size web browsers open at.
  CGRect screenBoundsImpl() const override { return {0, 0, 1024, 768}; }

  std::unique_ptr<Presentations> presentations_;
  std::unique_ptr<MainWindow> mainWindow_;
  bool networkActivityVisible_ = false;
};

}  // namespace platform::desktop
