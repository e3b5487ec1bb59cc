/*
 * Implements the engine's reporting calls. Each forwards to the client if one is set, and each
 * question is wrapped in a OnceAnswer carrying a fallback, so the header's one-answer contract
 * holds even without a client.
 */
#include "platform/webkit/WebEngine.h"

#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OnceAnswer.h"

namespace platform {

void WebEngine::load(const URLRequest& request) {
  // A request with no address is dropped here, so loadImpl never sees one.
  if (request.url)
    loadImpl(request);
}

void WebEngine::decidePolicy(const WKNavigationAction& action,
                             std::function<void(WKNavigationActionPolicy)> answer) {
  // Cancel is the fallback for a navigation nobody decides.
  const OnceAnswer<WKNavigationActionPolicy> once(std::move(answer),
                                                  WKNavigationActionPolicy::cancel);
  if (client_)
    client_->engineDecidePolicy(action, once);
}

void WebEngine::didStartProvisionalNavigation() {
  if (client_)
    client_->engineDidStartProvisionalNavigation();
}

void WebEngine::didCommit() {
  if (client_)
    client_->engineDidCommit();
}

void WebEngine::didFinish() {
  if (client_)
    client_->engineDidFinish();
}

void WebEngine::didFail(const NSError& error, LoadPhase phase) {
  if (client_)
    client_->engineDidFail(error, phase);
}

void WebEngine::contentProcessDidTerminate() {
  if (client_)
    client_->engineContentProcessDidTerminate();
}

void WebEngine::didClose() {
  if (client_)
    client_->engineDidClose();
}

void WebEngine::runAlert(const std::string& message, const WKFrameInfo& frame,
                         std::function<void()> answered) {
  const OnceAnswer<> once(std::move(answered));
  if (client_)
    client_->engineRunAlert(message, frame, once);
}

void WebEngine::runConfirm(const std::string& message, const WKFrameInfo& frame,
                           std::function<void(bool)> answered) {
  // An unanswered confirm counts as false.
  const OnceAnswer<bool> once(std::move(answered), false);
  if (client_)
    client_->engineRunConfirm(message, frame, once);
}

std::shared_ptr<WebEngine> WebEngine::createWindow(const WKNavigationAction& action) {
  // Without a client, no window can be made.
  if (!client_)
    return nullptr;
  WKWebViewConfiguration configuration = configuration_;
  // The copy links the new window to this engine, so it shares this engine's session.
  configuration.relatedEngine = weak_from_this();
  auto window = client_->engineCreateWebView(configuration, action, WKWindowFeatures{});
  // A window that nobody keeps (no pushed screen took it) goes once this turn is over;
  // keeping it longer would keep every closed pop-up's page alive.
  if (window.owner)
    DispatchQueue::main().async([owner = std::move(window.owner)] {});
  // Null when the client made no window.
  return window.engine;
}

}  // namespace platform
