#include "platform/desktop/RefreshTarget.h"

#include "platform/uikit/UIWebView.h"
#include "platform/webkit/WKWebView.h"

namespace platform::desktop {

namespace {

bool isWebView(const UIView& view) {
  return dynamic_cast<const WKWebView*>(&view) != nullptr ||
         dynamic_cast<const UIWebView*>(&view) != nullptr;
}

// The refresh control on the web view's scroll view. The scroll view is looked up among the
// subviews rather than asked for, since asking makes one.
UIRefreshControl* refreshControlOf(const UIView& webView) {
  for (const auto& sub : webView.subviews()) {
    if (dynamic_cast<UIScrollView*>(sub.get()) == nullptr)
      continue;
    for (const auto& control : sub->subviews()) {
      if (auto* refresh = dynamic_cast<UIRefreshControl*>(control.get()))
        return refresh;
    }
  }
  return nullptr;
}

}  // namespace

UIView* topVisibleWebView(UIView& root) {
  if (root.isHidden())
    return nullptr;
  const auto& subviews = root.subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (UIView* found = topVisibleWebView(**it))
      return found;
  }
  return isWebView(root) ? &root : nullptr;
}

UIRefreshControl* refreshControlToPull(UIView& root) {
  UIView* webView = topVisibleWebView(root);
  return webView != nullptr ? refreshControlOf(*webView) : nullptr;
}

}  // namespace platform::desktop
