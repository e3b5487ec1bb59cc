// Pop-up windows become pushed screens; a page that closes its window returns to the screen
// below it, or reloads the base address when there is none.
#include "configuration/Strings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIStoryboard.h"
#include "webshell/ViewController.h"

using namespace platform;

std::shared_ptr<WKWebView> ViewController::webViewCreateWebViewWithConfiguration(
    WKWebView& /*asking*/, const WKWebViewConfiguration& configuration,
    const WKNavigationAction& action, const WKWindowFeatures& /*features*/) {
  const CGRect frame = wkWebView ? wkWebView->frame() : CGRect{};
  auto newWebView = std::make_shared<WKWebView>(frame, configuration);
  if (action.targetFrame)
    return newWebView;
  // A pop-up shows web pages only: no screen for a window whose address is a local file or
  // another scheme, which the opener's page could not load itself.
  if (!action.request.url || !action.request.url->isWebAddress())
    return newWebView;

  std::shared_ptr<ViewController> controller;
  if (const auto board = storyboard()) {
    controller = std::dynamic_pointer_cast<ViewController>(
        board->instantiateViewControllerWithIdentifier(Strings::ViewController::identifier));
  }
  if (controller) {
    controller->request = action.request;
    controller->initialWebview = newWebView;
    controller->processPool = std::make_shared<WKProcessPool>();
    if (auto* navigation = navigationController())
      navigation->pushViewController(controller, true);
  }
  return newWebView;
}

void ViewController::webViewDidClose(WKWebView& closing) {
  if (!wkWebView || &closing != wkWebView.get())
    return;

  // A page shown without a navigation controller has nothing to go back to: it reloads the
  // base address like a root page.
  if (auto* navigation = navigationController()) {
    const auto& stack = navigation->viewControllers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      auto target = std::dynamic_pointer_cast<ViewController>(*it);
      if (!target || target.get() == this)
        continue;
      DispatchQueue::main().async([closing = self(), target] {
        if (auto* current = closing->navigationController()) {
          current->popToViewController(target, true);
        }
      });
      return;
    }
  }
  loadRequest(std::nullopt);
}
