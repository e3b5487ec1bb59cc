// The cost of a whole navigation decision through the app's screen on the headless backend,
// with 1, 10 and 100 cookies in the store. The decision starts the session-cookie check but
// never waits for it: the cookie store answers on a later turn of the main queue. So two
// figures are taken apart:
//   decision/...:     the decision call itself, which must not grow with the cookies;
//   cookie_check/...: draining the main queue afterwards, which is the cookie check and may
//                     grow at most linearly with the cookies.
// The link is a telephone link, which is cancelled, so no load starts and the main queue holds
// only the cookie check. "decision" goes through the headless engine, as a click does, so it
// includes the engine's own work (parsing the address, building the action); "delegate_call"
// hands a ready action straight to the controller and is the app's share alone. In the
// "with_session" variants one cookie is the site's session cookie; the push client has no player
// identifier, so the check sends no request.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "configuration/Strings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/push/OneSignal.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::HTTPCookie;

constexpr const char* kLink = "tel:+4930123456";

bench::BenchScene* scene = nullptr;

std::vector<HTTPCookie> makeCookies(int count, bool withSession) {
  std::vector<HTTPCookie> cookies;
  for (int i = 0; i < count; ++i) {
    const bool isSession = withSession && i == count / 2;
    cookies.push_back(HTTPCookie{
        .name = isSession ? std::string(Strings::DictionaryKey::phpSessionId)
                          : "pref_" + std::to_string(i),
        .value = "value-" + std::to_string(i * 7919) + "-abcdefghijklmnopqrstuvwxyz",
        .domain = i % 2 == 0 ? "intranet.test" : ".analytics.example.com",
        .expiresDate = 1900000000LL + i,
    });
  }
  return cookies;
}

// Fills the store, checks the scene is as the benchmark claims, and says why not otherwise.
bool prepare(benchmark::State& state, bool withSession) {
  auto& backend = platform::headless::HeadlessBackend::instance();
  backend.cookies = makeCookies(static_cast<int>(state.range(0)), withSession);
  const auto push = platform::OneSignal::getPermissionSubscriptionState();
  if (push && push->subscriptionStatus.userId) {
    state.SkipWithError("the push client has a player identifier: the check would send a request");
    return false;
  }
  const int readsBefore = backend.cookieReads();
  scene->engine().activateLink(kLink);
  platform::DispatchQueue::drainMain();
  if (backend.cookieReads() != readsBefore + 1) {
    state.SkipWithError("the decision did not read the cookies exactly once");
    return false;
  }
  return true;
}

void decision(benchmark::State& state, bool withSession) {
  if (!prepare(state, withSession))
    return;
  auto& engine = scene->engine();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
    const auto start = Clock::now();
    engine.activateLink(kLink);
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    platform::DispatchQueue::drainMain();
  }
  state.SetComplexityN(state.range(0));
}

void delegate_call(benchmark::State& state, bool withSession) {
  if (!prepare(state, withSession))
    return;
  auto& controller = scene->controller();
  auto& webView = *controller.wkWebView;
  const platform::URLRequest request(*platform::URL::fromString(kLink));
  const platform::WKFrameInfo frame{true, request};
  const platform::WKNavigationAction action{platform::WKNavigationType::linkActivated, request,
                                            frame, frame};
  int cancelled = 0;
  const platform::WKNavigationDelegate::DecisionHandler handler =
      [&cancelled](platform::WKNavigationActionPolicy policy) {
        cancelled += policy == platform::WKNavigationActionPolicy::cancel;
      };
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
    const auto start = Clock::now();
    controller.webViewDecidePolicyForNavigationAction(webView, action, handler);
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    platform::DispatchQueue::drainMain();
  }
  if (cancelled != static_cast<int>(state.iterations()))
    state.SkipWithError("the telephone link was not cancelled every time");
  state.SetComplexityN(state.range(0));
}

void cookie_check(benchmark::State& state, bool withSession) {
  if (!prepare(state, withSession))
    return;
  auto& engine = scene->engine();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
    engine.activateLink(kLink);
    const auto start = Clock::now();
    platform::DispatchQueue::drainMain();
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.SetComplexityN(state.range(0));
}

// The decision's time is reported against a constant fit, the check's against a linear one.
BENCHMARK_CAPTURE(decision, without_session, false)
    ->RangeMultiplier(10)
    ->Range(1, 100)
    ->UseManualTime()
    ->Complexity(benchmark::o1);
BENCHMARK_CAPTURE(decision, with_session, true)
    ->RangeMultiplier(10)
    ->Range(1, 100)
    ->UseManualTime()
    ->Complexity(benchmark::o1);
BENCHMARK_CAPTURE(delegate_call, without_session, false)
    ->RangeMultiplier(10)
    ->Range(1, 100)
    ->UseManualTime()
    ->Complexity(benchmark::o1);
BENCHMARK_CAPTURE(delegate_call, with_session, true)
    ->RangeMultiplier(10)
    ->Range(1, 100)
    ->UseManualTime()
    ->Complexity(benchmark::o1);
BENCHMARK_CAPTURE(cookie_check, without_session, false)
    ->RangeMultiplier(10)
    ->Range(1, 100)
    ->UseManualTime()
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(cookie_check, with_session, true)
    ->RangeMultiplier(10)
    ->Range(1, 100)
    ->UseManualTime()
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  try {
    bench::BenchScene benchScene;
    scene = &benchScene;
    benchmark::RunSpecifiedBenchmarks();
    scene = nullptr;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_cookie_navigation: %s\n", error.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
