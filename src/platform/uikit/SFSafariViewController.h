#pragma once

#include "platform/foundation/URL.h"
#include "platform/uikit/UIViewController.h"

namespace platform {

// The in-app browser sheet for an outside web address. It keeps its own website data, so it
// shares no cookies with the app, and the user closes it with its own Done control.
class SFSafariViewController : public UIViewController {
 public:
  explicit SFSafariViewController(URL url)
      : UIViewController(std::nullopt, nullptr), url_(std::move(url)) {}

  const URL& url() const { return url_; }
  // What the user's tap on Done does.
  void done() { dismissViewControllerAnimated(true, nullptr); }

 private:
  URL url_;
};

}  // namespace platform
