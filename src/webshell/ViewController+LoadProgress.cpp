// How the screen follows its loads: the spinner, the refresh control, the connection-lost
// view, the web views' hidden state and the status bar's network activity flag; and the two
// ways back after a failure, pull to refresh and the reload button. A step whose view the
// scene did not connect is skipped.
#include "platform/uikit/UIApplication.h"
#include "webshell/Helper.h"
#include "webshell/ViewController.h"

using namespace platform;

void ViewController::endLoadIndicators() {
  if (activityIndicatorView)
    activityIndicatorView->stopAnimating();
  if (refreshControl)
    refreshControl->endRefreshing();
}

bool ViewController::webViewShouldStartLoadWithRequest(UIWebView&, const URLRequest&,
                                                       UIWebViewNavigationType) {
  return true;
}

void ViewController::webViewDidStartLoad(UIWebView&) {
  UIApplication::shared().setNetworkActivityIndicatorVisible(true);
}

void ViewController::webViewDidFinishLoad(UIWebView& finished) {
  endLoadIndicators();
  if (connectionLostView)
    connectionLostView->setHidden(true);
  finished.setHidden(false);
  UIApplication::shared().setNetworkActivityIndicatorVisible(false);
}

void ViewController::webViewDidFailLoadWithError(UIWebView&, const NSError&) {
  endLoadIndicators();
  if (connectionLostView)
    connectionLostView->setHidden(Helper::isConnectedToNetwork());
  UIApplication::shared().setNetworkActivityIndicatorVisible(false);
}

void ViewController::webViewDidCommitNavigation(WKWebView&, WKNavigation*) {
  UIApplication::shared().setNetworkActivityIndicatorVisible(true);
}

void ViewController::webViewDidFinishNavigation(WKWebView&, WKNavigation*) {
  contentProcessCrashesInARow_ = 0;
  endLoadIndicators();
  if (connectionLostView)
    connectionLostView->setHidden(true);
  if (wkWebView)
    wkWebView->setHidden(false);
  UIApplication::shared().setNetworkActivityIndicatorVisible(false);
}

void ViewController::webViewDidFailNavigation(WKWebView&, WKNavigation*, const NSError&) {
  endLoadIndicators();
  if (connectionLostView)
    connectionLostView->setHidden(Helper::isConnectedToNetwork());
  if (wkWebView)
    wkWebView->setHidden(!Helper::isConnectedToNetwork());
  UIApplication::shared().setNetworkActivityIndicatorVisible(false);
}

void ViewController::webViewDidFailProvisionalNavigation(WKWebView& failed,
                                                         WKNavigation* navigation,
                                                         const NSError& error) {
  webViewDidFailNavigation(failed, navigation, error);
}

void ViewController::refreshWebView(UIRefreshControl& /*refreshControl*/) {
  if (wkWebView) {
    if (wkWebView->canGoBack()) {
      wkWebView->reload();
      return;
    }
  } else if (webView) {
    if (webView->canGoBack()) {
      webView->reload();
      return;
    }
  } else {
    return;
  }
  loadRequest(request);
}

void ViewController::reloadButtonAction() {
  if (!Helper::isConnectedToNetwork())
    return;
  if (wkWebView) {
    wkWebView->setHidden(false);
    // After a first load that failed before it committed there is no page to reload: the
    // controller's first request is loaded again instead.
    if (wkWebView->hasCommittedPage()) {
      wkWebView->reload();
    } else {
      loadRequest(request);
    }
  } else if (webView) {
    webView->setHidden(false);
    webView->reload();
  }
}
