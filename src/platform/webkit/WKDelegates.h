#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/webkit/WKTypes.h"

namespace platform {

class WKWebView;

// Answers whether a navigation may go ahead and hears how each load goes. Every method has
// WebKit's default behaviour; a delegate overrides what it handles.
class WKNavigationDelegate {
 public:
  using DecisionHandler = std::function<void(WKNavigationActionPolicy)>;

  virtual ~WKNavigationDelegate() = default;
  virtual void webViewDecidePolicyForNavigationAction(WKWebView& /*webView*/,
                                                      const WKNavigationAction& /*action*/,
                                                      const DecisionHandler& decisionHandler) {
    decisionHandler(WKNavigationActionPolicy::allow);
  }
  virtual void webViewDidCommitNavigation(WKWebView&, WKNavigation*) {}
  virtual void webViewDidFinishNavigation(WKWebView&, WKNavigation*) {}
  virtual void webViewDidFailNavigation(WKWebView&, WKNavigation*, const NSError&) {}
  virtual void webViewDidFailProvisionalNavigation(WKWebView&, WKNavigation*, const NSError&) {}
  // The web view's content process ended (a crash, or its memory limit); the page is gone.
  virtual void webViewWebContentProcessDidTerminate(WKWebView&) {}
};

// Answers a page's requests for new windows, window closing and script panels. Without a
// delegate, no window opens and panels are answered at once.
class WKUIDelegate {
 public:
  virtual ~WKUIDelegate() = default;
  virtual std::shared_ptr<WKWebView> webViewCreateWebViewWithConfiguration(
      WKWebView& /*webView*/, const WKWebViewConfiguration& /*configuration*/,
      const WKNavigationAction& /*action*/, const WKWindowFeatures& /*features*/) {
    return nullptr;
  }
  virtual void webViewDidClose(WKWebView& /*webView*/) {}
  virtual void webViewRunJavaScriptAlertPanel(WKWebView& /*webView*/,
                                              const std::string& /*message*/,
                                              const WKFrameInfo& /*frame*/,
                                              const std::function<void()>& completionHandler) {
    completionHandler();
  }
  virtual void webViewRunJavaScriptConfirmPanel(
      WKWebView& /*webView*/, const std::string& /*message*/, const WKFrameInfo& /*frame*/,
      const std::function<void(bool)>& completionHandler) {
    completionHandler(false);
  }
};

}  // namespace platform
