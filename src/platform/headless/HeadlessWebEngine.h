#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/webkit/WebEngine.h"

namespace platform::headless {

// What a load does once its navigation was allowed.
enum class LoadOutcome {
  finish,            // commit, then finish
  fail,              // commit, then fail
  failBeforeCommit,  // a provisional failure
  hold,              // wait until the test completes it
};

// A scriptable web engine. Loads are decided at once and complete on a later turn of the
// main queue; a test says how each ends and what the page does.
class HeadlessWebEngine final : public WebEngine {
 public:
  explicit HeadlessWebEngine(WKWebViewConfiguration configuration);

  // What the test reads.
  const std::vector<URLRequest>& loadedRequests() const { return loadedRequests_; }
  int reloadCount() const { return reloads_; }
  bool allowsBackForwardNavigationGestures() const { return backForwardGestures_; }
  // Policies given to every navigation action so far, in order.
  const std::vector<WKNavigationActionPolicy>& decisions() const { return decisions_; }

  // What the page does.
  // The user activates a link (type link-activated); the link is followed when allowed.
  void activateLink(const std::string& address, bool inMainFrame = true);
  // Any other navigation of the given type, for example a form submission.
  void navigate(WKNavigationType type, const std::string& address);
  // window.open (no target frame) or a link aimed at a named frame (with one). Returns the
  // new window's engine, or nothing when no window was given.
  std::shared_ptr<HeadlessWebEngine> openWindow(const std::string& address, bool withTargetFrame);
  // The user activates a link aimed at a new window (target=_blank). As in WebKit, the
  // navigation decision comes first, as for an action without a target frame, and only an
  // allowed one asks for the window. Returns the new window's engine, or nothing.
  std::shared_ptr<HeadlessWebEngine> activateLinkInNewWindow(const std::string& address);
  void closeWindow();
  void runAlert(const std::string& message, const std::string& frameAddress,
                std::function<void()> answered);
  void runConfirm(const std::string& message, const std::string& frameAddress,
                  std::function<void(bool)> answered);

  // The content process crashes: the page is gone, and the web view hears of it.
  void crashContentProcess();

  // Ends the held load.
  void completePendingLoad(LoadOutcome outcome);

 private:
  void loadImpl(const URLRequest& request) override;
  void reloadImpl() override;
  bool canGoBackImpl() const override { return historyIndex_ > 0; }
  bool hasCommittedPageImpl() const override { return historyIndex_ >= 0; }
  void setAllowsBackForwardNavigationGesturesImpl(bool allow) override {
    backForwardGestures_ = allow;
  }
  std::optional<URL> urlImpl() const override;

  std::shared_ptr<HeadlessWebEngine> self();
  // A reload stays on its history entry; every other navigation adds one.
  enum class History { addEntry, keepEntry };
  void startNavigation(const WKNavigationAction& action, History history);
  void finishLoad(LoadOutcome outcome);
  void recordDecision(WKNavigationActionPolicy policy);
  std::shared_ptr<HeadlessWebEngine> openWindowFor(const WKNavigationAction& action);

  std::vector<std::string> history_;
  int historyIndex_ = -1;
  std::vector<URLRequest> loadedRequests_;
  std::vector<WKNavigationActionPolicy> decisions_;
  struct Pending {
    URLRequest request;
    History history;
    unsigned long id;
  };
  unsigned long nextLoadId_ = 0;
  std::optional<Pending> pending_;
  int reloads_ = 0;
  bool backForwardGestures_ = false;
};

}  // namespace platform::headless
