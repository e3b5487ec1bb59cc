#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/URL.h"
#include "platform/uikit/CGRect.h"
#include "platform/uikit/UIApplication.h"
#include "platform/webkit/WKTypes.h"

namespace platform {

class UIViewController;
class WebEngine;

// What a backend gives the platform layer: web engines, the system's answers (reachability,
// the opener of outside addresses, the cookie store) and the presentation of screens.
// Exactly one backend is in use; the program links the one it runs on.
class Backend {
 public:
  using Launch = std::function<void(const std::optional<LaunchOptions>&)>;

  // The installed backend, made by the linked backend's makeBackend() on first use.
  static Backend& current();
  static bool isInstalled();
  static void install(std::unique_ptr<Backend> backend);

  virtual ~Backend() = default;

  virtual std::shared_ptr<WebEngine> makeWebEngine(const WKWebViewConfiguration& configuration) = 0;
  // Every cookie of the default website data store; the answer comes on the main queue.
  virtual void getAllCookies(std::function<void(std::vector<HTTPCookie>)> completion) = 0;

  virtual bool canOpenURL(const URL& url) = 0;
  virtual void openURL(const URL& url) = 0;
  // Absent when the flags cannot be read.
  virtual std::optional<uint32_t> reachabilityFlags(const sockaddr_in& address) = 0;

  virtual CGRect screenBounds() const { return {0, 0, 375, 667}; }
  virtual void networkActivityIndicatorDidChange(bool /*visible*/) {}
  virtual void viewHierarchyDidChange() {}
  virtual void didPresent(UIViewController& /*presenter*/, UIViewController& /*presented*/,
                          bool /*animated*/) {}
  virtual void didDismiss(UIViewController& /*presented*/) {}

  // Runs the app: calls launch once the main loop is ready, then runs the loop.
  virtual void runApplication(int argc, char** argv, const Launch& launch) = 0;
};

// Defined by the linked backend.
std::unique_ptr<Backend> makeBackend();

}  // namespace platform
