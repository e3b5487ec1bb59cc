#pragma once

#include <webkit/webkit.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopWebEngine.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/webkit/WebEngine.h"
#include "support/LoopbackServer.h"

namespace desktop_testing {

// An HTML page for the loopback server.
testing_support::CannedResponse page(const std::string& body);

// Runs the main loop until the predicate holds (or 20 s pass); whether it holds.
bool waitFor(const std::function<bool()>& predicate);

// Reads the session's cookies until the predicate holds for them (a page hands its cookies
// to the network process on its own time, which may be after its load has finished); the
// last cookies read, or absent when it never held.
std::optional<std::vector<platform::HTTPCookie>> readCookiesUntil(
    WebKitNetworkSession* session,
    const std::function<bool(const std::vector<platform::HTTPCookie>&)>& holds);

// A new engine of the installed desktop backend, in the app's session.
std::shared_ptr<platform::desktop::DesktopWebEngine> makeEngine(
    const platform::WKWebViewConfiguration& configuration = {});

// Starts the script in the engine's page without waiting for it.
void runScript(platform::desktop::DesktopWebEngine& engine, const std::string& script);
// Runs a script and waits until the web process has answered it, so that whatever the page
// did before has reached the engine.
void roundTrip(platform::desktop::DesktopWebEngine& engine);

// A web view's stand-in that writes down what its engine reports, in order, and answers as
// the test says: at once or on a later turn of the main loop.
class RecordingClient : public platform::WebEngine::Client {
 public:
  std::vector<std::string> events;
  std::vector<platform::WKNavigationAction> decidedActions;
  std::vector<platform::NSError> errors;
  std::vector<platform::WKFrameInfo> panelFrames;

  bool answerLater = false;
  std::function<platform::WKNavigationActionPolicy(const platform::WKNavigationAction&)> policy;
  std::function<bool(const std::string& message)> confirmAnswer;
  std::function<NewWindow(const platform::WKWebViewConfiguration&,
                          const platform::WKNavigationAction&)>
      createWindow;

  bool saw(const std::string& event) const;

  void engineDecidePolicy(const platform::WKNavigationAction& action,
                          std::function<void(platform::WKNavigationActionPolicy)> decide) override;
  void engineDidStartProvisionalNavigation() override { events.emplace_back("start"); }
  void engineDidCommit() override { events.emplace_back("commit"); }
  void engineDidFinish() override { events.emplace_back("finish"); }
  void engineDidFail(const platform::NSError& error, platform::LoadPhase phase) override;
  NewWindow engineCreateWebView(const platform::WKWebViewConfiguration& configuration,
                                const platform::WKNavigationAction& action,
                                const platform::WKWindowFeatures& features) override;
  void engineDidClose() override { events.emplace_back("close"); }
  void engineContentProcessDidTerminate() override { events.emplace_back("terminated"); }
  void engineRunAlert(const std::string& message, const platform::WKFrameInfo& frame,
                      std::function<void()> completion) override;
  void engineRunConfirm(const std::string& message, const platform::WKFrameInfo& frame,
                        std::function<void(bool)> completion) override;

 private:
  void answer(std::function<void()> work) const;
};

std::string typeName(platform::WKNavigationType type);

}  // namespace desktop_testing
