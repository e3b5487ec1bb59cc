#pragma once

#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/SFSafariViewController.h"
#include "webshell/ViewController.h"

namespace app_e2e {

// The WebKitWebView of the page's modern web view.
WebKitWebView* webViewOf(ViewController& page);

// A script started in a page; its result comes later (a script that shows a panel waits for
// the panel's answer).
class PendingScript {
 public:
  PendingScript(WebKitWebView* view, const std::string& script);

  bool finished() const { return state_->finished; }
  // The result as text, or absent when the script failed (the reason is in error()).
  const std::optional<std::string>& result() const { return state_->result; }
  const std::string& error() const { return state_->error; }

 private:
  struct State {
    bool finished = false;
    std::optional<std::string> result;
    std::string error;
  };
  // Shared with WebKit's callback, which may come after this object is gone.
  std::shared_ptr<State> state_;
};

// Runs a script in the page and waits for its result as text; absent when it failed or did
// not finish in time.
std::optional<std::string> evaluate(ViewController& page, const std::string& script);
std::optional<std::string> evaluate(WebKitWebView* view, const std::string& script);

// Clicks the element with the id by script, as a user's click would.
bool click(ViewController& page, const std::string& elementId);
// The text of the element with the id.
std::optional<std::string> textOf(ViewController& page, const std::string& elementId);

// Whether the page shows the document at the path (of the demo site), fully loaded.
bool showsPage(ViewController& page, const std::string& path);
bool showsPage(WebKitWebView* view, const std::string& path);
// Waits until it does.
::testing::AssertionResult waitForPage(ViewController& page, const std::string& path);

// Waits for the in-app browser sheet that the page presents; null (and a test failure) when
// none comes.
std::shared_ptr<platform::SFSafariViewController> waitForSheet(ViewController& page);

// Waits until the app's cookie store holds the cookie. A page's cookie reaches the store
// on another channel than the app's questions to it, so a check right after the page set
// it may not see it yet.
::testing::AssertionResult waitForStoredCookie(const std::string& name, const std::string& value);

}  // namespace app_e2e
