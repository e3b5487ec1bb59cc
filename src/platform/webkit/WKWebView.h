#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/UIView.h"
#include "platform/webkit/WKDelegates.h"
#include "platform/webkit/WKTypes.h"
#include "platform/webkit/WebEngine.h"

namespace platform {

// The modern web view. Its engine is made on first need, so a web view that never loads or
// shows a page costs no web process.
class WKWebView : public UIView, private WebEngine::Client {
 public:
  WKWebView();
  WKWebView(CGRect frame, WKWebViewConfiguration configuration);
  ~WKWebView() override;
  WKWebView(const WKWebView&) = delete;
  WKWebView& operator=(const WKWebView&) = delete;

  std::shared_ptr<WKNavigationDelegate> navigationDelegate() const {
    return navigationDelegate_.lock();
  }
  void setNavigationDelegate(const std::shared_ptr<WKNavigationDelegate>& delegate) {
    navigationDelegate_ = delegate;
  }
  std::shared_ptr<WKUIDelegate> uiDelegate() const { return uiDelegate_.lock(); }
  void setUIDelegate(const std::shared_ptr<WKUIDelegate>& delegate) { uiDelegate_ = delegate; }

  std::shared_ptr<WKNavigation> loadRequest(const URLRequest& request);
  std::shared_ptr<WKNavigation> reload();
  bool canGoBack() const;
  // Whether the web view has a page to reload: none before its first commit, also after a
  // first load that failed before it committed.
  bool hasCommittedPage() const;
  std::optional<URL> url() const;

  bool allowsBackForwardNavigationGestures() const { return backForwardGestures_; }
  void setAllowsBackForwardNavigationGestures(bool allow);

  const std::shared_ptr<UIScrollView>& scrollView();

  // The engine beneath, made now if it does not exist yet.
  WebEngine& engine();
  bool hasEngine() const { return engine_ != nullptr; }

 private:
  void engineDecidePolicy(const WKNavigationAction& action,
                          std::function<void(WKNavigationActionPolicy)> decide) override;
  void engineDidStartProvisionalNavigation() override {}
  void engineDidCommit() override;
  void engineDidFinish() override;
  void engineDidFail(const NSError& error, LoadPhase phase) override;
  void engineContentProcessDidTerminate() override;
  NewWindow engineCreateWebView(const WKWebViewConfiguration& configuration,
                                const WKNavigationAction& action,
                                const WKWindowFeatures& features) override;
  void engineDidClose() override;
  void engineRunAlert(const std::string& message, const WKFrameInfo& frame,
                      std::function<void()> completion) override;
  void engineRunConfirm(const std::string& message, const WKFrameInfo& frame,
                        std::function<void(bool)> completion) override;

  WKWebViewConfiguration configuration_;
  std::weak_ptr<WKNavigationDelegate> navigationDelegate_;
  std::weak_ptr<WKUIDelegate> uiDelegate_;
  std::shared_ptr<WebEngine> engine_;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<WKNavigation> currentNavigation_;
  bool backForwardGestures_ = false;
};

}  // namespace platform
