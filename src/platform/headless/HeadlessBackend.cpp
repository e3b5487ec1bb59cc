#include "platform/headless/HeadlessBackend.h"

#include <typeinfo>

#include "platform/foundation/DispatchQueue.h"
#include "platform/uikit/UIViewController.h"

namespace platform {

std::unique_ptr<Backend> makeBackend() {
  return std::make_unique<headless::HeadlessBackend>();
}

namespace headless {

HeadlessBackend& HeadlessBackend::instance() {
  return dynamic_cast<HeadlessBackend&>(Backend::current());
}

LoadOutcome HeadlessBackend::outcomeFor(const URLRequest& request) const {
  return loadOutcome ? loadOutcome(request) : LoadOutcome::finish;
}

std::shared_ptr<WebEngine> HeadlessBackend::makeWebEngine(
    const WKWebViewConfiguration& configuration) {
  return std::make_shared<HeadlessWebEngine>(configuration);
}

void HeadlessBackend::record(Effect::Kind kind, std::string detail) {
  effects.push_back({kind, std::move(detail)});
}

void HeadlessBackend::getAllCookies(std::function<void(std::vector<HTTPCookie>)> completion) {
  ++cookieReads;
  record(Effect::Kind::cookieRead);
  // The store answers later, with the cookies it holds when it answers.
  DispatchQueue::main().async([this, completion = std::move(completion)] { completion(cookies); });
}

bool HeadlessBackend::canOpenURL(const URL& url) {
  return openableSchemes.count(url.scheme()) > 0;
}

void HeadlessBackend::openURL(const URL& url) {
  openedURLs.push_back(url);
  record(Effect::Kind::openURL, url.absoluteString());
}

std::optional<uint32_t> HeadlessBackend::reachabilityFlags(const sockaddr_in& /*address*/) {
  return reachability;
}

void HeadlessBackend::networkActivityIndicatorDidChange(bool visible) {
  networkIndicatorChanges.push_back(visible);
}

void HeadlessBackend::didPresent(UIViewController& /*presenter*/, UIViewController& presented,
                                 bool /*animated*/) {
  record(Effect::Kind::present, typeid(presented).name());
}

void HeadlessBackend::didDismiss(UIViewController& presented) {
  record(Effect::Kind::dismiss, typeid(presented).name());
}

void HeadlessBackend::runApplication(int /*argc*/, char** /*argv*/, const Launch& launch) {
  launch(std::nullopt);
  DispatchQueue::drainMain();
}

}  // namespace headless

}  // namespace platform
