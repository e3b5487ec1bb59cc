/*
 * Adapts a lazily made WebEngine to the legacy delegate: the view becomes the engine's client and
 * forwards each engine report to its weakly held delegate, skipping the report once the delegate
 * is gone.
 */
#include "platform/uikit/UIWebView.h"

#include "platform/Backend.h"

namespace platform {

UIWebView::~UIWebView() {
  // Clears the engine's raw client pointer, so an engine kept alive elsewhere reports nothing to a
  // destroyed view.
  if (engine_)
    engine_->setClient(nullptr);
}

WebEngine& UIWebView::engine() {
  if (!engine_) {
    // Each engine gets a fresh default configuration, so it has its own process pool and no
    // related engine.
    engine_ = Backend::current().makeWebEngine(WKWebViewConfiguration{});
    engine_->setClient(this);
  }
  return *engine_;
}

const std::shared_ptr<UIScrollView>& UIWebView::scrollView() {
  if (!scrollView_) {
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    addSubview(scrollView_);
  }
  return scrollView_;
}

void UIWebView::loadRequest(const URLRequest& request) {
  engine().load(request);
}

void UIWebView::reload() {
  engine().reload();
}

bool UIWebView::canGoBack() const {
  return engine_ && engine_->canGoBack();
}

void UIWebView::engineDecidePolicy(const WKNavigationAction& action,
                                   std::function<void(WKNavigationActionPolicy)> decide) {
  bool allow = true;
  // With no delegate, every navigation is allowed.
  if (const auto d = delegate()) {
    // Values 0 to 4 mean the same in both enums and are cast across, so formSubmitted (1) stays 1.
    // Only other differs: it is -1 in WKNavigationType but 5 here, so it is mapped by name.
    const auto type = action.navigationType == WKNavigationType::other
                          ? UIWebViewNavigationType::other
                          : static_cast<UIWebViewNavigationType>(action.navigationType);
    allow = d->webViewShouldStartLoadWithRequest(*this, action.request, type);
  }
  decide(allow ? WKNavigationActionPolicy::allow : WKNavigationActionPolicy::cancel);
}

void UIWebView::engineDidStartProvisionalNavigation() {
  if (const auto d = delegate())
    d->webViewDidStartLoad(*this);
}

void UIWebView::engineDidFinish() {
  if (const auto d = delegate())
    d->webViewDidFinishLoad(*this);
}

// Both load phases reach the delegate as the same failure.
void UIWebView::engineDidFail(const NSError& error, LoadPhase /*phase*/) {
  if (const auto d = delegate())
    d->webViewDidFailLoadWithError(*this, error);
}

}  // namespace platform
