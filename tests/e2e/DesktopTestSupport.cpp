/*
 * Helpers for end-to-end tests of the desktop web engine: canned pages, spinning the main loop
 * until a condition holds, polling a session's cookie store, creating engines from the installed
 * backend and driving their pages with scripts. RecordingClient stands in for a web view. Each
 * engine callback appends a short text to events, and the action, error or frame to its own list.
 * It answers either at once or, when answerLater is set, from the main dispatch queue. Tests set
 * policy, confirmAnswer and createWindow before the engine calls in; unset hooks fall back to
 * allow, false and a default NewWindow.
 */
#include "DesktopTestSupport.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/desktop/CookieReading.h"
#include "platform/foundation/DispatchQueue.h"

namespace desktop_testing {

using namespace platform;

// Always status 200 and text/html, with the body dropped into a bare document: page("<p>x</p>")
// serves "<!DOCTYPE html><html><body><p>x</p></body></html>".
testing_support::CannedResponse page(const std::string& body) {
  return {200, "text/html", "<!DOCTYPE html><html><body>" + body + "</body></html>"};
}

bool waitFor(const std::function<bool()>& predicate) {
  return testing_support::LoopbackServer::waitFor(predicate);
}

std::optional<std::vector<platform::HTTPCookie>> readCookiesUntil(
    WebKitNetworkSession* session,
    const std::function<bool(const std::vector<platform::HTTPCookie>&)>& holds) {
  std::vector<platform::HTTPCookie> cookies;
  // Each pass of the outer wait asks the store afresh, so a cookie that arrives late is picked up
  // on a later pass. A pass whose answer never comes counts as not holding.
  const bool held = waitFor([&] {
    // Shared with the store's answer, which may come after this wait has given up.
    const auto read = std::make_shared<std::optional<std::vector<platform::HTTPCookie>>>();
    platform::desktop::readAllCookies(
        session, [read](std::vector<platform::HTTPCookie> all) { *read = std::move(all); });
    if (!waitFor([&] { return read->has_value(); }))
      return false;
    // Kept outside the lambda so the last read survives the wait and is what gets returned when
    // the predicate held.
    cookies = std::move(**read);
    return holds(cookies);
  });
  // On timeout the last cookies read are dropped and only nullopt is returned.
  return held ? std::optional(std::move(cookies)) : std::nullopt;
}

// Empty if the backend's engine is not a DesktopWebEngine, since dynamic_pointer_cast yields an
// empty pointer on a failed cast.
std::shared_ptr<desktop::DesktopWebEngine> makeEngine(const WKWebViewConfiguration& configuration) {
  return std::dynamic_pointer_cast<desktop::DesktopWebEngine>(
      Backend::current().makeWebEngine(configuration));
}

void runScript(desktop::DesktopWebEngine& engine, const std::string& script) {
  // Length -1 marks the script as NUL-terminated. With no world, source URI, cancellable or
  // callback, neither the result nor any error is ever seen.
  webkit_web_view_evaluate_javascript(engine.webView(), script.c_str(), -1, nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void roundTrip(desktop::DesktopWebEngine& engine) {
  bool answered = false;
  // The script "1" matters only for its reply. The callback finishes the call, releases any
  // returned value and raises the flag the wait below polls; errors are ignored because the error
  // out-parameter is null.
  webkit_web_view_evaluate_javascript(
      engine.webView(), "1", -1, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer flag) {
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view),
                                                                         result, nullptr)) {
          g_object_unref(value);
        }
        *static_cast<bool*>(flag) = true;
      },
      &answered);
  waitFor([&] { return answered; });
}

std::string typeName(WKNavigationType type) {
  switch (type) {
    case WKNavigationType::linkActivated:
      return "linkActivated";
    case WKNavigationType::formSubmitted:
      return "formSubmitted";
    case WKNavigationType::backForward:
      return "backForward";
    case WKNavigationType::reload:
      return "reload";
    case WKNavigationType::formResubmitted:
      return "formResubmitted";
    case WKNavigationType::other:
      return "other";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

// Matches whole event texts only: saw("decide") is false even after "decide other ..." was
// recorded.
bool RecordingClient::saw(const std::string& event) const {
  return std::find(events.begin(), events.end(), event) != events.end();
}

void RecordingClient::answer(std::function<void()> work) const {
  // Deferring to the main queue makes the engine cope with answers that come after its callback
  // has returned. Otherwise the answer runs inside the callback.
  if (answerLater) {
    DispatchQueue::main().async(std::move(work));
  } else {
    work();
  }
}

void RecordingClient::engineDecidePolicy(const WKNavigationAction& action,
                                         std::function<void(WKNavigationActionPolicy)> decide) {
  // Events read as "decide linkActivated " followed by the absolute URL; a request without a URL
  // shows as "(none)".
  const std::string path = action.request.url ? action.request.url->absoluteString() : "(none)";
  events.push_back("decide " + typeName(action.navigationType) + " " + path);
  decidedActions.push_back(action);
  // The policy is chosen now, from the action as given, even when the answer itself is deferred.
  // Without a policy every navigation is allowed.
  const WKNavigationActionPolicy chosen = policy ? policy(action) : WKNavigationActionPolicy::allow;
  answer([decide = std::move(decide), chosen] { decide(chosen); });
}

void RecordingClient::engineDidFail(const NSError& error, LoadPhase phase) {
  // A provisional failure in NSURLErrorDomain with code -1004 is recorded as "fail provisional
  // NSURLErrorDomain -1004"; other phases lack the word provisional.
  events.push_back(std::string(phase == LoadPhase::provisional ? "fail provisional " : "fail ") +
                   error.domain + " " + std::to_string(error.code));
  errors.push_back(error);
}

WebEngine::Client::NewWindow RecordingClient::engineCreateWebView(
    const WKWebViewConfiguration& configuration, const WKNavigationAction& action,
    const WKWindowFeatures&) {
  // The opening action is kept too, so tests find it at decidedActions.back().
  events.push_back("create " + (action.request.url ? action.request.url->absoluteString() : ""));
  decidedActions.push_back(action);
  return createWindow ? createWindow(configuration, action) : NewWindow{};
}

void RecordingClient::engineRunAlert(const std::string& message, const WKFrameInfo& frame,
                                     std::function<void()> completion) {
  events.push_back("alert " + message);
  // One frame per alert or confirm, kept in call order.
  panelFrames.push_back(frame);
  answer(std::move(completion));
}

void RecordingClient::engineRunConfirm(const std::string& message, const WKFrameInfo& frame,
                                       std::function<void(bool)> completion) {
  events.push_back("confirm " + message);
  panelFrames.push_back(frame);
  // Without confirmAnswer every confirm is answered false. The answer is fixed before any
  // deferral.
  const bool ok = confirmAnswer ? confirmAnswer(message) : false;
  answer([completion = std::move(completion), ok] { completion(ok); });
}

}  // namespace desktop_testing
