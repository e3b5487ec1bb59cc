/*
 * Implements a backend that shows nothing and records everything. Each system query answers from a
 * public field that tests set, and each outward act the app takes is appended to the shared
 * effects log, which openedURLs and cookieReads later filter. makeBackend installs this backend,
 * and instance() recovers it from Backend::current() for the web engines, which write their loads
 * and decisions into the same log. Running the application calls the launch callback once, then
 * drains the main queue, so queued answers such as cookie reads and load completions run before it
 * returns.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <typeinfo>

#include "platform/foundation/DispatchQueue.h"
#include "platform/uikit/UIViewController.h"

namespace platform {

std::unique_ptr<Backend> makeBackend() {
  return std::make_unique<headless::HeadlessBackend>();
}

namespace headless {

HeadlessBackend& HeadlessBackend::instance() {
  // The cast is on a reference, so it throws std::bad_cast instead of giving null when the current
  // backend is of another kind.
  return dynamic_cast<HeadlessBackend&>(Backend::current());
}

LoadOutcome HeadlessBackend::outcomeFor(const URLRequest& request) const {
  // When loadOutcome is unset, every allowed load commits and finishes.
  return loadOutcome ? loadOutcome(request) : LoadOutcome::finish;
}

std::shared_ptr<WebEngine> HeadlessBackend::makeWebEngineImpl(
    const WKWebViewConfiguration& configuration) {
  return std::make_shared<HeadlessWebEngine>(configuration);
}

void HeadlessBackend::record(Effect::Kind kind, std::string detail) {
  effects.push_back({kind, std::move(detail)});
}

std::vector<URL> HeadlessBackend::openedURLs() const {
  std::vector<URL> opened;
  for (const auto& effect : effects) {
    // The detail of an openURL effect is the absolute string that openURLImpl recorded, and it is
    // parsed back into a URL here.
    if (effect.kind == Effect::Kind::openURL)
      opened.push_back(*URL::fromStringEncodingInvalidCharacters(effect.detail));
  }
  return opened;
}

int HeadlessBackend::cookieReads() const {
  return static_cast<int>(std::count_if(effects.begin(), effects.end(), [](const Effect& effect) {
    return effect.kind == Effect::Kind::cookieRead;
  }));
}

void HeadlessBackend::getAllCookiesImpl(std::function<void(std::vector<HTTPCookie>)> completion) {
  record(Effect::Kind::cookieRead);
  // The store answers later, with the cookies it holds when it answers.
  DispatchQueue::main().async([this, completion = std::move(completion)] { completion(cookies); });
}

bool HeadlessBackend::canOpenURLImpl(const URL& url) {
  return openableSchemes.contains(url.scheme());
}

void HeadlessBackend::openURLImpl(const URL& url) {
  record(Effect::Kind::openURL, url.absoluteString());
}

std::optional<uint32_t> HeadlessBackend::reachabilityFlagsImpl(const sockaddr_in& /*address*/) {
  return reachability;
}

void HeadlessBackend::networkActivityIndicatorDidChangeImpl(bool visible) {
  networkIndicatorChanges.push_back(visible);
}

void HeadlessBackend::didPresentImpl(UIViewController& /*presenter*/, UIViewController& presented,
                                     bool /*animated*/) {
  // The detail is typeid's implementation-defined name, so it only matches another
  // typeid(...).name() of the same class.
  record(Effect::Kind::present, typeid(presented).name());
}

void HeadlessBackend::didDismissImpl(UIViewController& presented) {
  record(Effect::Kind::dismiss, typeid(presented).name());
}

void HeadlessBackend::runApplicationImpl(int /*argc*/, char** /*argv*/, const Launch& launch) {
  // No launch options are passed. The drain that follows runs the tasks queued during launch, such
  // as cookie answers and load completions.
  launch(std::nullopt);
  DispatchQueue::drainMain();
}

}  // namespace headless

}  // namespace platform
