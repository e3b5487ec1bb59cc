// The answer to every navigation of the controller's own modern web view.
#include "platform/uikit/SFSafariViewController.h"
#include "platform/uikit/UIApplication.h"
#include "webshell/NavigationPolicy.h"
#include "webshell/ViewController.h"
#include "webshell/WKWebView+Cookies.h"

using namespace platform;

void ViewController::webViewDecidePolicyForNavigationAction(
    WKWebView& /*asking*/, const WKNavigationAction& action,
    const DecisionHandler& decisionHandler) {
  // Every navigation action starts the session-cookie check; the decision never waits for it.
  if (wkWebView)
    getCookies(*wkWebView, std::nullopt, &ViewController::registerPlayerIdIfSessionCookie);

  auto& application = UIApplication::shared();
  const auto& url = action.request.url;
  const NavigationDecision decision = decideNavigationPolicy(
      action.navigationType, url, configService->baseUrlHomeHost(),
      [&application](const URL& address) { return application.canOpenURL(address); });

  switch (decision.action) {
    case OutwardAction::openInSystem:
      application.openURL(*url);
      break;
    case OutwardAction::presentBrowserSheet:
      presentViewController(std::make_shared<SFSafariViewController>(*url), true, nullptr);
      break;
    case OutwardAction::none:
      break;
  }
  decisionHandler(decision.policy);
}
