// A page whose content process crashed or ran out of memory is gone: the controller shows it
// again once; when it crashes again before it was shown, the connection-lost view offers the
// user's Reload instead of a loop of crashes.
#include "platform/uikit/UIApplication.h"
#include "webshell/ViewController.h"

using namespace platform;

void ViewController::webViewWebContentProcessDidTerminate(WKWebView& terminated) {
  if (!wkWebView || &terminated != wkWebView.get())
    return;
  if (++contentProcessCrashesInARow_ == 1) {
    if (wkWebView->hasCommittedPage()) {
      wkWebView->reload();
    } else {
      loadRequest(request);
    }
    return;
  }
  endLoadIndicators();
  if (connectionLostView)
    connectionLostView->setHidden(false);
  wkWebView->setHidden(true);
  UIApplication::shared().setNetworkActivityIndicatorVisible(false);
}
