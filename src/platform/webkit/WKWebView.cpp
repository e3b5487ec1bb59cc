/*
 * Wraps a lazily made WebEngine as the modern web view. The view becomes the engine's client and
 * turns each engine report into a call on its weakly held navigation or UI delegate. When that
 * delegate is gone, it gives WebKit's default answer instead. Each load or reload makes a fresh
 * navigation handle, which later reports pass to the navigation delegate.
 */
#include "platform/webkit/WKWebView.h"

#include "platform/Backend.h"

namespace platform {

// Zero frame and a default configuration, which brings its own process pool.
WKWebView::WKWebView() : WKWebView(CGRect{}, WKWebViewConfiguration{}) {}

WKWebView::WKWebView(CGRect frame, WKWebViewConfiguration configuration)
    : UIView(frame), configuration_(std::move(configuration)) {}

WKWebView::~WKWebView() {
  if (engine_)
    engine_->setClient(nullptr);
}

WebEngine& WKWebView::engine() {
  if (!engine_) {
    // The stored configuration is used, so a related engine or shared pool set at construction
    // reaches the engine. A gesture setting made before the engine existed is applied here.
    engine_ = Backend::current().makeWebEngine(configuration_);
    engine_->setClient(this);
    engine_->setAllowsBackForwardNavigationGestures(backForwardGestures_);
  }
  return *engine_;
}

const std::shared_ptr<UIScrollView>& WKWebView::scrollView() {
  if (!scrollView_) {
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->setAutoresizingMask(flexibleWidth | flexibleHeight);
    addSubview(scrollView_);
  }
  return scrollView_;
}

std::shared_ptr<WKNavigation> WKWebView::loadRequest(const URLRequest& request) {
  // The handle is replaced before loading, so reports from this load carry it.
  currentNavigation_ = std::make_shared<WKNavigation>();
  engine().load(request);
  return currentNavigation_;
}

std::shared_ptr<WKNavigation> WKWebView::reload() {
  currentNavigation_ = std::make_shared<WKNavigation>();
  engine().reload();
  return currentNavigation_;
}

// Without an engine there is no history, and asking does not create one.
bool WKWebView::canGoBack() const {
  return engine_ && engine_->canGoBack();
}

bool WKWebView::hasCommittedPage() const {
  return engine_ && engine_->hasCommittedPage();
}

std::optional<URL> WKWebView::url() const {
  return engine_ ? engine_->url() : std::nullopt;
}

void WKWebView::setAllowsBackForwardNavigationGestures(bool allow) {
  backForwardGestures_ = allow;
  if (engine_)
    engine_->setAllowsBackForwardNavigationGestures(allow);
}

void WKWebView::engineDecidePolicy(const WKNavigationAction& action,
                                   std::function<void(WKNavigationActionPolicy)> decide) {
  // The engine takes the first answer; one never given cancels the navigation.
  if (const auto delegate = navigationDelegate()) {
    delegate->webViewDecidePolicyForNavigationAction(*this, action, decide);
  } else {
    decide(WKNavigationActionPolicy::allow);
  }
}

void WKWebView::engineDidCommit() {
  if (const auto delegate = navigationDelegate()) {
    delegate->webViewDidCommitNavigation(*this, currentNavigation_.get());
  }
}

void WKWebView::engineDidFinish() {
  if (const auto delegate = navigationDelegate()) {
    delegate->webViewDidFinishNavigation(*this, currentNavigation_.get());
  }
}

void WKWebView::engineDidFail(const NSError& error, LoadPhase phase) {
  const auto delegate = navigationDelegate();
  if (!delegate)
    return;
  // A provisional failure came before commit, and the delegate hears it on its own callback.
  if (phase == LoadPhase::provisional) {
    delegate->webViewDidFailProvisionalNavigation(*this, currentNavigation_.get(), error);
  } else {
    delegate->webViewDidFailNavigation(*this, currentNavigation_.get(), error);
  }
}

void WKWebView::engineContentProcessDidTerminate() {
  if (const auto delegate = navigationDelegate())
    delegate->webViewWebContentProcessDidTerminate(*this);
}

WebEngine::Client::NewWindow WKWebView::engineCreateWebView(
    const WKWebViewConfiguration& configuration, const WKNavigationAction& action,
    const WKWindowFeatures& features) {
  const auto delegate = uiDelegate();
  // With no UI delegate, or no view from it, no window opens, and the empty NewWindow yields a
  // null engine.
  if (!delegate)
    return {};
  auto created =
      delegate->webViewCreateWebViewWithConfiguration(*this, configuration, action, features);
  if (!created)
    return {};
  // The returned engine pointer shares ownership with the created web view, so whoever keeps the
  // engine keeps the whole view alive. The view itself goes back as the owner.
  return {std::shared_ptr<WebEngine>(created, &created->engine()), created};
}

void WKWebView::engineDidClose() {
  if (const auto delegate = uiDelegate())
    delegate->webViewDidClose(*this);
}

void WKWebView::engineRunAlert(const std::string& message, const WKFrameInfo& frame,
                               std::function<void()> completion) {
  if (const auto delegate = uiDelegate()) {
    delegate->webViewRunJavaScriptAlertPanel(*this, message, frame, completion);
  } else {
    // Without a UI delegate the alert counts as dismissed at once.
    completion();
  }
}

void WKWebView::engineRunConfirm(const std::string& message, const WKFrameInfo& frame,
                                 std::function<void(bool)> completion) {
  if (const auto delegate = uiDelegate()) {
    delegate->webViewRunJavaScriptConfirmPanel(*this, message, frame, completion);
  } else {
    // A confirm nobody shows is answered false.
    completion(false);
  }
}

}  // namespace platform
