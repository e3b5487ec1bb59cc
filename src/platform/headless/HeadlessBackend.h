#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/foundation/URLRequest.h"
#include "platform/headless/HeadlessWebEngine.h"
#include "platform/system/NetworkReachability.h"

namespace platform::headless {

// A backend that shows nothing and records everything: tests set the system's answers
// and read back every outward effect in order.
class HeadlessBackend : public Backend {
 public:
  static HeadlessBackend& instance();

  // The system's answers.
  // Reachability flags of every address; absent: the flags cannot be read.
  std::optional<uint32_t> reachability = kReachabilityFlagsReachable;
  // Schemes the system has a handler for.
  std::set<std::string> openableSchemes = {"http", "https", "mailto"};
  // How each allowed load ends; by default it commits and finishes.
  std::function<LoadOutcome(const URLRequest&)> loadOutcome;
  // The default website data store's cookies.
  std::vector<HTTPCookie> cookies;

  // What the app did, in one ordered log, so that a test can check the order the app does
  // things in.
  struct Effect {
    enum class Kind { load, decision, cookieRead, openURL, present, dismiss };
    Kind kind;
    // The address, the policy given ("allow", "cancel") or the controller's kind.
    std::string detail;

    friend bool operator==(const Effect&, const Effect&) = default;
  };
  std::vector<Effect> effects;
  void record(Effect::Kind kind, std::string detail = {});
  // Views of the log for tests that look at one kind of effect.
  std::vector<URL> openedURLs() const;
  int cookieReads() const;
  std::vector<bool> networkIndicatorChanges;

  LoadOutcome outcomeFor(const URLRequest& request) const;

 private:
  std::shared_ptr<WebEngine> makeWebEngineImpl(
      const WKWebViewConfiguration& configuration) override;
  void getAllCookiesImpl(std::function<void(std::vector<HTTPCookie>)> completion) override;
  bool canOpenURLImpl(const URL& url) override;
  void openURLImpl(const URL& url) override;
  std::optional<uint32_t> reachabilityFlagsImpl(const sockaddr_in& address) override;
  void networkActivityIndicatorDidChangeImpl(bool visible) override;
  void didPresentImpl(UIViewController& presenter, UIViewController& presented,
                      bool animated) override;
  void didDismissImpl(UIViewController& presented) override;
  void runApplicationImpl(int argc, char** argv, const Launch& launch) override;
};

// The engine beneath a web view, made if needed (tests reach the page through it).
template <typename WebView>
HeadlessWebEngine& engineBeneath(WebView& webView) {
  return dynamic_cast<HeadlessWebEngine&>(webView.engine());
}

}  // namespace platform::headless
