#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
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
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  std::shared_ptr<WebEngine> makeWebEngine(const WKWebViewConfiguration& configuration) {
    return makeWebEngineImpl(configuration);
  }
  // Every cookie of the default website data store; the answer comes on the main queue.
  void getAllCookies(std::function<void(std::vector<HTTPCookie>)> completion) {
    getAllCookiesImpl(std::move(completion));
  }

  bool canOpenURL(const URL& url) { return canOpenURLImpl(url); }
  void openURL(const URL& url) { openURLImpl(url); }
  // Absent when the flags cannot be read.
  std::optional<uint32_t> reachabilityFlags(const sockaddr_in& address) {
    return reachabilityFlagsImpl(address);
  }

  CGRect screenBounds() const { return screenBoundsImpl(); }
  // What the app changed that the backend may show.
  void networkActivityIndicatorDidChange(bool visible) {
    networkActivityIndicatorDidChangeImpl(visible);
  }
  void viewHierarchyDidChange() { viewHierarchyDidChangeImpl(); }
  void didPresent(UIViewController& presenter, UIViewController& presented, bool animated) {
    didPresentImpl(presenter, presented, animated);
  }
  void didDismiss(UIViewController& presented) { didDismissImpl(presented); }

  // Runs the app: calls launch once the main loop is ready, then runs the loop.
  void runApplication(int argc, char** argv, const Launch& launch) {
    runApplicationImpl(argc, argv, launch);
  }

 protected:
  Backend() = default;

 private:
  virtual std::shared_ptr<WebEngine> makeWebEngineImpl(
      const WKWebViewConfiguration& configuration) = 0;
  virtual void getAllCookiesImpl(std::function<void(std::vector<HTTPCookie>)> completion) = 0;
  virtual bool canOpenURLImpl(const URL& url) = 0;
  virtual void openURLImpl(const URL& url) = 0;
  virtual std::optional<uint32_t> reachabilityFlagsImpl(const sockaddr_in& address) = 0;
  virtual void runApplicationImpl(int argc, char** argv, const Launch& launch) = 0;
  // A phone's screen unless the backend has one of its own; a backend that shows nothing
  // ignores the rest.
  virtual CGRect screenBoundsImpl() const { return {0, 0, 375, 667}; }
  virtual void networkActivityIndicatorDidChangeImpl(bool /*visible*/) {}
  virtual void viewHierarchyDidChangeImpl() {}
  virtual void didPresentImpl(UIViewController& /*presenter*/, UIViewController& /*presented*/,
                              bool /*animated*/) {}
  virtual void didDismissImpl(UIViewController& /*presented*/) {}
};

// Defined by the linked backend.
std::unique_ptr<Backend> makeBackend();

}  // namespace platform
