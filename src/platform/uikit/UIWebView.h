/*
 * Declares the legacy web view and its delegate protocol. The view owns its engine and its scroll
 * view, holds its delegate weakly, and privately implements the engine client. Loads are reported
 * to the delegate, while new-window requests, alerts and confirms are answered at once without
 * asking it.
 */
#pragma once

#include <memory>

#include "platform/foundation/URLRequest.h"
#include "platform/uikit/UIView.h"
#include "platform/webkit/WKTypes.h"
#include "platform/webkit/WebEngine.h"

namespace platform {

class UIWebView;

// Values 0 to 4 match WKNavigationType so they can be cast across; only other differs.
enum class UIWebViewNavigationType {
  linkClicked = 0,
  formSubmitted = 1,
  backForward = 2,
  reload = 3,
  formResubmitted = 4,
  other = 5,
};

class UIWebViewDelegate {
 public:
  virtual ~UIWebViewDelegate() = default;
  // By default every load is allowed.
  virtual bool webViewShouldStartLoadWithRequest(UIWebView&, const URLRequest&,
                                                 UIWebViewNavigationType) {
    return true;
  }
  virtual void webViewDidStartLoad(UIWebView&) {}
  virtual void webViewDidFinishLoad(UIWebView&) {}
  virtual void webViewDidFailLoadWithError(UIWebView&, const NSError&) {}
};

// The legacy web view: no link policy of its own, no pop-ups and no panels. Its engine is
// made on first need, so a legacy web view that only lends its frame costs nothing.
class UIWebView : public UIView, private WebEngine::Client {
 public:
  using UIView::UIView;
  // The engine keeps a raw pointer to this view as its client.
  UIWebView(const UIWebView&) = delete;
  UIWebView& operator=(const UIWebView&) = delete;
  ~UIWebView() override;

  // Null once the delegate has been destroyed, since only a weak reference is kept.
  std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIWebViewDelegate>& delegate) { delegate_ = delegate; }

  void loadRequest(const URLRequest& request);
  void reload();
  bool canGoBack() const;
  const std::shared_ptr<UIScrollView>& scrollView();

  WebEngine& engine();
  // Reports whether the engine exists without creating it, unlike engine().
  bool hasEngine() const { return engine_ != nullptr; }

 private:
  void engineDecidePolicy(const WKNavigationAction& action,
                          std::function<void(WKNavigationActionPolicy)> decide) override;
  void engineDidStartProvisionalNavigation() override;
  void engineDidCommit() override {}
  void engineDidFinish() override;
  void engineDidFail(const NSError& error, LoadPhase phase) override;
  // An empty NewWindow means no pop-up is opened.
  NewWindow engineCreateWebView(const WKWebViewConfiguration&, const WKNavigationAction&,
                                const WKWindowFeatures&) override {
    return {};
  }
  void engineDidClose() override {}
  void engineContentProcessDidTerminate() override {}
  // Alerts are dismissed at once and confirms are answered false, without the delegate.
  void engineRunAlert(const std::string&, const WKFrameInfo&,
                      std::function<void()> completion) override {
    completion();
  }
  void engineRunConfirm(const std::string&, const WKFrameInfo&,
                        std::function<void(bool)> completion) override {
    completion(false);
  }

  std::weak_ptr<UIWebViewDelegate> delegate_;
  std::shared_ptr<WebEngine> engine_;
  std::shared_ptr<UIScrollView> scrollView_;
};

}  // namespace platform
