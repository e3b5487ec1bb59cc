#include "platform/headless/HeadlessWebEngine.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/headless/HeadlessBackend.h"

namespace platform::headless {

namespace {

URLRequest requestFor(const std::string& address) {
  URLRequest request;
  request.url = URL::fromStringEncodingInvalidCharacters(address);
  return request;
}

}  // namespace

HeadlessWebEngine::HeadlessWebEngine(WKWebViewConfiguration configuration)
    : configuration_(std::move(configuration)) {}

std::optional<URL> HeadlessWebEngine::url() const {
  if (historyIndex_ < 0)
    return std::nullopt;
  return URL::fromStringEncodingInvalidCharacters(history_[historyIndex_]);
}

void HeadlessWebEngine::load(const URLRequest& request) {
  startNavigation({WKNavigationType::other, request, std::nullopt, WKFrameInfo{true, request}},
                  true);
}

void HeadlessWebEngine::reload() {
  ++reloads_;
  const auto current = url();
  if (!current)
    return;
  URLRequest request(*current);
  startNavigation({WKNavigationType::reload, request, std::nullopt, WKFrameInfo{true, request}},
                  false);
}

void HeadlessWebEngine::activateLink(const std::string& address, bool inMainFrame) {
  const URLRequest request = requestFor(address);
  const WKFrameInfo frame{inMainFrame, request};
  startNavigation({WKNavigationType::linkActivated, request, frame, frame}, true);
}

void HeadlessWebEngine::navigate(WKNavigationType type, const std::string& address) {
  const URLRequest request = requestFor(address);
  startNavigation({type, request, std::nullopt, WKFrameInfo{true, request}}, true);
}

void HeadlessWebEngine::startNavigation(WKNavigationAction action, bool pushHistory) {
  if (!client_)
    return;
  auto self = shared_from_this();
  client_->engineDecidePolicy(action, [self, action, pushHistory](WKNavigationActionPolicy p) {
    self->recordDecision(p);
    if (p != WKNavigationActionPolicy::allow || !action.request.url)
      return;
    // A new navigation replaces one that has not ended yet, as in a browser.
    const unsigned long id = ++self->nextLoadId_;
    self->pending_ = Pending{action.request, pushHistory, id};
    self->loadedRequests_.push_back(action.request);
    HeadlessBackend::instance().record(HeadlessBackend::Effect::Kind::load,
                                       action.request.url->absoluteString());
    if (self->client_)
      self->client_->engineDidStartProvisionalNavigation();
    const LoadOutcome outcome = HeadlessBackend::instance().outcomeFor(action.request);
    if (outcome == LoadOutcome::hold)
      return;
    DispatchQueue::main().async([self, id, outcome] {
      if (self->pending_ && self->pending_->id == id)
        self->finishLoad(outcome);
    });
  });
}

void HeadlessWebEngine::recordDecision(WKNavigationActionPolicy policy) {
  decisions_.push_back(policy);
  HeadlessBackend::instance().record(
      HeadlessBackend::Effect::Kind::decision,
      policy == WKNavigationActionPolicy::allow ? "allow" : "cancel");
}

void HeadlessWebEngine::completePendingLoad(LoadOutcome outcome) {
  if (pending_ && outcome != LoadOutcome::hold)
    finishLoad(outcome);
}

void HeadlessWebEngine::finishLoad(LoadOutcome outcome) {
  const Pending pending = *pending_;
  pending_.reset();
  if (!client_)
    return;
  const NSError error{"NSURLErrorDomain", -1009, "The Internet connection appears to be offline."};
  if (outcome == LoadOutcome::failBeforeCommit) {
    client_->engineDidFail(error, /*provisional=*/true);
    return;
  }
  if (pending.pushHistory) {
    history_.resize(historyIndex_ + 1);
    history_.push_back(pending.request.url->absoluteString());
    historyIndex_ = static_cast<int>(history_.size()) - 1;
  }
  client_->engineDidCommit();
  if (!client_)
    return;
  if (outcome == LoadOutcome::finish) {
    client_->engineDidFinish();
  } else {
    client_->engineDidFail(error, /*provisional=*/false);
  }
}

std::shared_ptr<HeadlessWebEngine> HeadlessWebEngine::openWindow(const std::string& address,
                                                                 bool withTargetFrame) {
  if (!client_)
    return nullptr;
  const URLRequest request = requestFor(address);
  WKNavigationAction action{WKNavigationType::other, request, WKFrameInfo{true, request},
                            std::nullopt};
  if (withTargetFrame)
    action.targetFrame = WKFrameInfo{false, request};
  return createWindow(action);
}

std::shared_ptr<HeadlessWebEngine> HeadlessWebEngine::activateLinkInNewWindow(
    const std::string& address) {
  if (!client_)
    return nullptr;
  const URLRequest request = requestFor(address);
  const WKNavigationAction action{WKNavigationType::linkActivated, request,
                                  WKFrameInfo{true, request}, std::nullopt};
  std::optional<WKNavigationActionPolicy> policy;
  client_->engineDecidePolicy(action, [&policy](WKNavigationActionPolicy p) { policy = p; });
  if (policy)
    recordDecision(*policy);
  if (policy != WKNavigationActionPolicy::allow || !client_)
    return nullptr;
  return createWindow(action);
}

std::shared_ptr<HeadlessWebEngine> HeadlessWebEngine::createWindow(
    const WKNavigationAction& action) {
  const URLRequest& request = action.request;
  WKWebViewConfiguration configuration = configuration_;
  configuration.relatedEngine = weak_from_this();
  auto window = client_->engineCreateWebView(configuration, action, WKWindowFeatures{});
  if (!window.engine)
    return nullptr;
  // WebKit loads the request into the new web view by itself; a window that nobody keeps
  // goes once this turn of the main queue is over.
  DispatchQueue::main().async([owner = window.owner] {});
  auto engine = std::dynamic_pointer_cast<HeadlessWebEngine>(window.engine);
  if (engine && request.url)
    engine->load(request);
  return engine;
}

void HeadlessWebEngine::crashContentProcess() {
  pending_.reset();
  if (client_)
    client_->engineContentProcessDidTerminate();
}

void HeadlessWebEngine::closeWindow() {
  if (client_)
    client_->engineDidClose();
}

void HeadlessWebEngine::runAlert(const std::string& message, const std::string& frameAddress,
                                 std::function<void()> answered) {
  if (!client_)
    return;
  client_->engineRunAlert(message, WKFrameInfo{true, requestFor(frameAddress)},
                          std::move(answered));
}

void HeadlessWebEngine::runConfirm(const std::string& message, const std::string& frameAddress,
                                   std::function<void(bool)> answered) {
  if (!client_)
    return;
  client_->engineRunConfirm(message, WKFrameInfo{true, requestFor(frameAddress)},
                            std::move(answered));
}

}  // namespace platform::headless
