#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/URLRequest.h"

namespace platform {

class WebEngine;

// An error as a delegate receives it.
struct NSError {
  std::string domain;
  int code = 0;
  std::string localizedDescription;
};

enum class WKNavigationType {
  linkActivated = 0,
  formSubmitted = 1,
  backForward = 2,
  reload = 3,
  formResubmitted = 4,
  other = -1,
};

enum class WKNavigationActionPolicy { cancel = 0, allow = 1 };

struct WKFrameInfo {
  bool isMainFrame = true;
  URLRequest request;
};

struct WKNavigationAction {
  WKNavigationType navigationType = WKNavigationType::other;
  URLRequest request;
  std::optional<WKFrameInfo> sourceFrame;
  // Absent when the action asks for a new window.
  std::optional<WKFrameInfo> targetFrame;
};

// A navigation handle; the app never looks inside.
class WKNavigation {};

struct WKWindowFeatures {};

// Web content processes; a web view made with a pool shares its processes.
class WKProcessPool {};

struct WKWebViewConfiguration {
  std::shared_ptr<WKProcessPool> processPool = std::make_shared<WKProcessPool>();
  // The web view whose page asked for a new window: the new one must share its session.
  std::weak_ptr<WebEngine> relatedEngine;
};

}  // namespace platform
