/*
 * Helpers that drive a page's WebKitWebView by script. webViewOf finds the view, and PendingScript
 * starts an asynchronous evaluation whose callback fills a State shared with it. evaluate makes
 * that blocking by spinning the main loop with waitUntil; click, textOf, showsPage and waitForPage
 * build on evaluate. waitForSheet and waitForStoredCookie poll app state the same way.
 */
#include "PageScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MainLoop.h"
#include "RunningApp.h"
#include "platform/desktop/DesktopWebEngine.h"
#include "platform/webkit/WKWebsiteDataStore.h"

namespace app_e2e {

WebKitWebView* webViewOf(ViewController& page) {
  if (!page.wkWebView)
    return nullptr;
  // The cast gives null when the page's engine is not a desktop one, and so does this function.
  auto* engine = dynamic_cast<platform::desktop::DesktopWebEngine*>(&page.wkWebView->engine());
  return engine != nullptr ? engine->webView() : nullptr;
}

PendingScript::PendingScript(WebKitWebView* view, const std::string& script)
    : state_(std::make_shared<State>()) {
  // A missing view finishes at once with an error, and result stays absent. evaluate then returns
  // nullopt without waiting.
  if (view == nullptr) {
    state_->finished = true;
    state_->error = "the page has no web view";
    return;
  }
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // The heap copy of the shared pointer is the callback's user data; this unique_ptr deletes
        // it. Meanwhile it keeps State alive even if the PendingScript is gone.
        const std::unique_ptr<std::shared_ptr<State>> state(
            static_cast<std::shared_ptr<State>*>(data));
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value != nullptr) {
          char* text = jsc_value_to_string(value);
          (*state)->result = text != nullptr ? text : "";
          g_free(text);
          g_object_unref(value);
        } else {
          (*state)->error = error != nullptr ? error->message : "no result";
          g_clear_error(&error);
        }
        (*state)->finished = true;
      },
      new std::shared_ptr<State>(state_));
}

std::optional<std::string> evaluate(WebKitWebView* view, const std::string& script) {
  const PendingScript pending(view, script);
  // On timeout the script may still be running; its later answer lands in the shared state and is
  // ignored.
  if (!waitUntil([&] { return pending.finished(); }))
    return std::nullopt;
  return pending.result();
}

std::optional<std::string> evaluate(ViewController& page, const std::string& script) {
  return evaluate(webViewOf(page), script);
}

bool click(ViewController& page, const std::string& elementId) {
  const auto result =
      evaluate(page, "(() => { const element = document.getElementById('" + elementId +
                         "'); if (!element) return 'missing'; element.click(); "
                         "return 'clicked'; })()");
  // A missing element makes the script return 'missing', so the expectation fails and names the id
  // as "#id".
  EXPECT_EQ(result, "clicked") << "#" << elementId;
  return result == "clicked";
}

std::optional<std::string> textOf(ViewController& page, const std::string& elementId) {
  return evaluate(page, "(() => { const element = document.getElementById('" + elementId +
                            "'); return element ? element.textContent : null; })()");
}

bool showsPage(WebKitWebView* view, const std::string& path) {
  // For example, "/index.html" must give siteAddress("/index.html") + " complete". A failed
  // evaluation is nullopt and compares unequal.
  return evaluate(view, "location.href + ' ' + document.readyState") ==
         siteAddress(path) + " complete";
}

bool showsPage(ViewController& page, const std::string& path) {
  return showsPage(webViewOf(page), path);
}

::testing::AssertionResult waitForPage(ViewController& page, const std::string& path) {
  if (waitUntil([&] { return showsPage(page, path); }))
    return ::testing::AssertionSuccess();
  // On failure the page is asked once more so the message shows what it holds; "(none)" when that
  // also fails.
  const auto shown = evaluate(page, "location.href + ' ' + document.readyState");
  return ::testing::AssertionFailure() << "the page never showed " << siteAddress(path)
                                       << " fully loaded; it shows " << shown.value_or("(none)");
}

std::shared_ptr<platform::SFSafariViewController> waitForSheet(ViewController& page) {
  std::shared_ptr<platform::SFSafariViewController> sheet;
  EXPECT_TRUE(waitUntil([&] {
    // Polled on each pass. On timeout the sheet stays null, and EXPECT_TRUE records the failure.
    sheet =
        std::dynamic_pointer_cast<platform::SFSafariViewController>(page.presentedViewController());
    return sheet != nullptr;
  })) << "no browser sheet was presented";
  return sheet;
}

::testing::AssertionResult waitForStoredCookie(const std::string& name, const std::string& value) {
  // Shared with the store's answer, which may come after the wait has given up.
  auto stored = std::make_shared<bool>(false);
  // At most one cookie query runs at a time. Without this flag every loop pass would start another
  // query.
  auto asking = std::make_shared<bool>(false);
  const bool held = waitUntil([&] {
    if (*stored)
      return true;
    if (!*asking) {
      *asking = true;
      // The reply captures the shared flags by value, so it may still write them after waitUntil
      // has given up.
      platform::WKWebsiteDataStore::defaultDataStore().httpCookieStore().getAllCookies(
          [stored, asking, name, value](const std::vector<platform::HTTPCookie>& cookies) {
            *asking = false;
            *stored = std::any_of(cookies.begin(), cookies.end(), [&](const auto& cookie) {
              return cookie.name == name && cookie.value == value;
            });
          });
    }
    // A reply without the cookie clears asking, so the next pass asks again.
    return false;
  });
  if (held)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the cookie store never held " << name << "=" << value;
}

}  // namespace app_e2e
