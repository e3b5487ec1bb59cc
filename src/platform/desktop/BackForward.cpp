/*
 * Decides what back and forward do on the desktop. A shown navigation Back button takes precedence
 * for back and blocks forward. Otherwise both act on the top web view's own history, and only when
 * that view is a WKWebView allowing back-forward gestures.
 */
#include "platform/desktop/BackForward.h"

#include "platform/desktop/RefreshTarget.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWebView.h"
#include "platform/webkit/WKWebView.h"

namespace platform::desktop {

DesktopWebEngine* BackForward::existingEngineOf(UIView& view) {
  WebEngine* engine = nullptr;
  if (auto* modern = dynamic_cast<WKWebView*>(&view); modern && modern->hasEngine()) {
    engine = &modern->engine();
  } else if (auto* legacy = dynamic_cast<UIWebView*>(&view); legacy && legacy->hasEngine()) {
    engine = &legacy->engine();
  }
  // Null when the engine is not a desktop one.
  return dynamic_cast<DesktopWebEngine*>(engine);
}

UIButton* BackForward::screenBackButton(UIWindow& window) {
  auto* navigation = dynamic_cast<UINavigationController*>(window.rootViewController().get());
  // Fewer than two controllers means only the root is shown, with nothing to pop.
  if (navigation == nullptr || navigation->isNavigationBarHidden() ||
      navigation->viewControllers().size() < 2) {
    return nullptr;
  }
  const auto& bar = navigation->navigationBar();
  if (!bar || !bar->backButton() || bar->backButton()->isHidden())
    return nullptr;
  return bar->backButton().get();
}

WebKitWebView* BackForward::liveWebView(UIWindow& window) {
  UIView* view = topVisibleWebView(window);
  // The legacy web view has no gestures to stand for.
  auto* modern = dynamic_cast<WKWebView*>(view);
  if (modern == nullptr || !modern->allowsBackForwardNavigationGestures())
    return nullptr;
  DesktopWebEngine* engine = existingEngineOf(*modern);
  return engine != nullptr ? engine->webView() : nullptr;
}

bool BackForward::goBack(UIWindow& window) {
  if (UIButton* back = screenBackButton(window)) {
    // Keep the button alive while its action runs.
    const auto keep = back->shared_from_this();
    back->tap();
    return true;
  }
  WebKitWebView* view = liveWebView(window);
  // When there is no page behind, nothing happens and false is returned.
  if (view == nullptr || !webkit_web_view_can_go_back(view))
    return false;
  webkit_web_view_go_back(view);
  return true;
}

bool BackForward::goForward(UIWindow& window) {
  // A pushed screen has nothing ahead of it; its page's history is its own.
  if (screenBackButton(window) != nullptr)
    return false;
  WebKitWebView* view = liveWebView(window);
  if (view == nullptr || !webkit_web_view_can_go_forward(view))
    return false;
  webkit_web_view_go_forward(view);
  return true;
}

}  // namespace platform::desktop
