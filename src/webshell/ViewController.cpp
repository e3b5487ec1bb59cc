#include "webshell/ViewController.h"

#include "configuration/Strings.h"
#include "platform/system/SystemVersion.h"
#include "platform/uikit/UINavigationController.h"
#include "webshell/FirstLoad.h"

using namespace platform;

ViewController::ViewController(const std::optional<std::string>& nibName, Bundle* bundle)
    : UIViewController(nibName, bundle), postLoadJavascript(Strings::empty) {
  setUpFields();
}

ViewController::ViewController(const NSCoder& coder)
    : UIViewController(coder), postLoadJavascript(Strings::empty) {
  setUpFields();
}

void ViewController::setUpFields() {
  // The build refuses a built-in address that the app cannot read. Should one slip through,
  // the request keeps no address, and a request without an address loads nothing.
  if (const auto address = URL::fromString(Strings::Endpoint::defaultBaseURL))
    request = URLRequest(*address);
  shouldHideNavBar = false;
  processPool = std::make_shared<WKProcessPool>();
  initialWebview = std::make_shared<WKWebView>();
  configService = ASConfigService::shared();
}

std::shared_ptr<ViewController> ViewController::self() {
  return std::static_pointer_cast<ViewController>(shared_from_this());
}

void ViewController::viewDidLoad() {
  UIViewController::viewDidLoad();

  shouldHideNavBar = isFirstLoad;
  isFirstLoad = false;

  if (activityIndicatorView)
    activityIndicatorView->startAnimating();
  if (connectionLostView)
    connectionLostView->setHidden(true);
  if (webView)
    webView->setHidden(false);

  if (SystemVersion::isAtLeast({10, 0, 0})) {
    wkWebView = initialWebview;
    wkWebView->setNavigationDelegate(self());
    wkWebView->setUIDelegate(self());
    wkWebView->setAllowsBackForwardNavigationGestures(true);
    if (webView)
      webView->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(wkWebView);
  } else {
    wkWebView = nullptr;
  }

  loadRequest(request);

  refreshControl = std::make_shared<UIRefreshControl>();
  refreshControl->addTarget(self(), "refreshWebViewWithRefreshControl:", UIControl::valueChanged);
  if (wkWebView) {
    wkWebView->scrollView()->addSubview(refreshControl);
  } else if (webView) {
    webView->scrollView()->addSubview(refreshControl);
  }
}

void ViewController::viewDidLayoutSubviews() {
  UIViewController::viewDidLayoutSubviews();
  // Without the legacy web view to lend its frame, the modern one fills the screen.
  if (wkWebView)
    wkWebView->setFrame(webView ? webView->frame() : view()->bounds());
}

void ViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // The bar change is always animated, whatever the caller asked for.
  if (auto* navigation = navigationController()) {
    navigation->setNavigationBarHidden(shouldHideNavBar, true);
  }
}

void ViewController::loadRequest(const std::optional<URLRequest>& requestToLoad) {
  const auto baseURL = configService->baseURL();
  if (!baseURL)
    return;
  const URLRequest chosen = requestToLoad ? *requestToLoad : URLRequest(*baseURL);
  // The app shows web pages only. What it loads comes from outside (a pop-up's request, an
  // opened notification, a universal link, the configuration), and nothing around the app
  // keeps a local file or another scheme's address from being shown.
  if (!chosen.url || !chosen.url->isWebAddress())
    return;
  if (wkWebView) {
    wkWebView->loadRequest(chosen);
  } else if (webView) {
    webView->loadRequest(chosen);
  }
}

bool ViewController::setOutlet(std::string_view name, const std::shared_ptr<UIView>& view) {
  if (name == "connectionLostView") {
    connectionLostView = view;
  } else if (name == "webView") {
    webView = std::dynamic_pointer_cast<UIWebView>(view);
  } else if (name == "activityIndicatorView") {
    activityIndicatorView = std::dynamic_pointer_cast<UIActivityIndicatorView>(view);
  } else {
    return false;
  }
  return true;
}

bool ViewController::performAction(std::string_view action, UIControl& sender) {
  if (action == "refreshWebViewWithRefreshControl:") {
    if (auto* control = dynamic_cast<UIRefreshControl*>(&sender))
      refreshWebView(*control);
    return true;
  }
  if (action == "reloadButtonAction") {
    reloadButtonAction();
    return true;
  }
  return UIViewController::performAction(action, sender);
}
