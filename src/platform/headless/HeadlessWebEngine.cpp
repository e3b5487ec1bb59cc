/*
 * Drives a scriptable web engine. Every navigation, whether a load, a reload, a link activation or
 * another type a test starts, goes through startNavigation: it asks the client's policy and, when
 * the action is allowed, records the load, starts it provisionally and schedules its end on the
 * main queue according to the backend's LoadOutcome. finishLoad then updates the back/forward
 * history and reports a commit, a finish or a failure. Each started load takes a new id that is
 * held in pending_, so a queued completion for a replaced or reset load finds another id, or none,
 * and does nothing.
 */
#include "platform/headless/HeadlessWebEngine.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/headless/HeadlessBackend.h"

namespace platform::headless {

namespace {

// An address that does not parse leaves url empty, and startNavigation then records the decision
// but starts no load.
URLRequest requestFor(const std::string& address) {
  URLRequest request;
  request.url = URL::fromStringEncodingInvalidCharacters(address);
  return request;
}

}  // namespace

HeadlessWebEngine::HeadlessWebEngine(WKWebViewConfiguration configuration)
    : WebEngine(std::move(configuration)) {}

// shared_from_this requires that a shared_ptr already owns this engine; makeWebEngineImpl creates
// engines that way.
std::shared_ptr<HeadlessWebEngine> HeadlessWebEngine::self() {
  return std::static_pointer_cast<HeadlessWebEngine>(shared_from_this());
}

std::optional<URL> HeadlessWebEngine::urlImpl() const {
  // -1 means no page has committed yet.
  if (historyIndex_ < 0)
    return std::nullopt;
  return URL::fromStringEncodingInvalidCharacters(history_[historyIndex_]);
}

void HeadlessWebEngine::loadImpl(const URLRequest& request) {
  startNavigation({WKNavigationType::other, request, std::nullopt, WKFrameInfo{true, request}},
                  History::addEntry);
}

void HeadlessWebEngine::reloadImpl() {
  // Every reload request is counted, even one with no current page to reload.
  ++reloads_;
  const auto current = url();
  if (!current)
    return;
  URLRequest request(*current);
  // keepEntry means a successful reload leaves history_ and historyIndex_ as they are.
  startNavigation({WKNavigationType::reload, request, std::nullopt, WKFrameInfo{true, request}},
                  History::keepEntry);
}

void HeadlessWebEngine::activateLink(const std::string& address, bool inMainFrame) {
  const URLRequest request = requestFor(address);
  const WKFrameInfo frame{inMainFrame, request};
  // The link's frame is passed as both the source frame and the target frame, so inMainFrame false
  // marks a subframe navigation.
  startNavigation({WKNavigationType::linkActivated, request, frame, frame}, History::addEntry);
}

void HeadlessWebEngine::navigate(WKNavigationType type, const std::string& address) {
  const URLRequest request = requestFor(address);
  startNavigation({type, request, std::nullopt, WKFrameInfo{true, request}}, History::addEntry);
}

void HeadlessWebEngine::startNavigation(const WKNavigationAction& action, History history) {
  // Without a client nothing decides, so no decision is recorded and no load starts.
  if (!hasClient())
    return;
  // The captured shared pointer keeps the engine alive until a late decision arrives.
  decidePolicy(action, [self = self(), action, history](WKNavigationActionPolicy p) {
    self->recordDecision(p);
    if (p != WKNavigationActionPolicy::allow || !action.request.url)
      return;
    // A new navigation replaces one that has not ended yet, as in a browser.
    const unsigned long id = ++self->nextLoadId_;
    // Replacing pending_ with a fresh id turns any completion already queued for the previous load
    // into a no-op.
    self->pending_ = Pending{action.request, history, id};
    self->loadedRequests_.push_back(action.request);
    HeadlessBackend::instance().record(HeadlessBackend::Effect::Kind::load,
                                       action.request.url->absoluteString());
    self->didStartProvisionalNavigation();
    const LoadOutcome outcome = HeadlessBackend::instance().outcomeFor(action.request);
    // A held load stays in pending_ until completePendingLoad ends it, or a newer navigation or a
    // crash replaces it.
    if (outcome == LoadOutcome::hold)
      return;
    DispatchQueue::main().async([self, id, outcome] {
      // The id check is needed because the load may have been replaced, ended by the test or reset
      // by a crash before this task runs.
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
  // Does nothing when no load is pending; hold is not treated as an ending.
  if (pending_ && outcome != LoadOutcome::hold)
    finishLoad(outcome);
}

void HeadlessWebEngine::finishLoad(LoadOutcome outcome) {
  // pending_ is copied and cleared before any delegate call, so a navigation started from
  // didCommit or didFinish is not wiped here.
  const Pending pending = *pending_;
  pending_.reset();
  // Both failure outcomes report this same offline error, code -1009 in NSURLErrorDomain.
  const NSError error{"NSURLErrorDomain", -1009, "The Internet connection appears to be offline."};
  // A provisional failure never commits, so the history and the current URL stay unchanged.
  if (outcome == LoadOutcome::failBeforeCommit) {
    didFail(error, LoadPhase::provisional);
    return;
  }
  if (pending.history == History::addEntry) {
    // Adding an entry drops the forward entries. With history [a, b, c] at index 0, loading d
    // gives [a, d] at index 1.
    history_.resize(historyIndex_ + 1);
    history_.push_back(pending.request.url->absoluteString());
    historyIndex_ = static_cast<int>(history_.size()) - 1;
  }
  didCommit();
  if (outcome == LoadOutcome::finish) {
    didFinish();
  } else {
    didFail(error, LoadPhase::committed);
  }
}

std::shared_ptr<HeadlessWebEngine> HeadlessWebEngine::openWindow(const std::string& address,
                                                                 bool withTargetFrame) {
  const URLRequest request = requestFor(address);
  WKNavigationAction action{WKNavigationType::other, request, WKFrameInfo{true, request},
                            std::nullopt};
  // The target frame is not a main frame, which stands for a named frame; without one the action
  // is a window.open with no target.
  if (withTargetFrame)
    action.targetFrame = WKFrameInfo{false, request};
  return openWindowFor(action);
}

std::shared_ptr<HeadlessWebEngine> HeadlessWebEngine::activateLinkInNewWindow(
    const std::string& address) {
  if (!hasClient())
    return nullptr;
  const URLRequest request = requestFor(address);
  const WKNavigationAction action{WKNavigationType::linkActivated, request,
                                  WKFrameInfo{true, request}, std::nullopt};
  // The window is asked for only if the decision comes while the page still waits for it.
  auto policy = std::make_shared<std::optional<WKNavigationActionPolicy>>();
  decidePolicy(action, [self = self(), policy](WKNavigationActionPolicy p) {
    self->recordDecision(p);
    *policy = p;
  });
  // An empty optional is not equal to allow, so a decision that has not come yet returns nullptr,
  // just as a cancel does.
  if (*policy != WKNavigationActionPolicy::allow)
    return nullptr;
  return openWindowFor(action);
}

std::shared_ptr<HeadlessWebEngine> HeadlessWebEngine::openWindowFor(
    const WKNavigationAction& action) {
  // When createWindow gives no engine, or one of another kind, the cast yields null and nothing is
  // loaded.
  auto engine = std::dynamic_pointer_cast<HeadlessWebEngine>(createWindow(action));
  // WebKit loads the request into the new web view by itself.
  if (engine)
    engine->load(action.request);
  return engine;
}

void HeadlessWebEngine::crashContentProcess() {
  // The pending load is cleared first, so a completion already queued for it finds nothing and
  // stays silent.
  pending_.reset();
  contentProcessDidTerminate();
}

void HeadlessWebEngine::closeWindow() {
  didClose();
}

void HeadlessWebEngine::runAlert(const std::string& message, const std::string& frameAddress,
                                 std::function<void()> answered) {
  // The frame is always reported as the main frame, with a request built from the given address.
  WebEngine::runAlert(message, WKFrameInfo{true, requestFor(frameAddress)}, std::move(answered));
}

void HeadlessWebEngine::runConfirm(const std::string& message, const std::string& frameAddress,
                                   std::function<void(bool)> answered) {
  WebEngine::runConfirm(message, WKFrameInfo{true, requestFor(frameAddress)}, std::move(answered));
}

}  // namespace platform::headless
