// Time per call of the navigation decision for each kind of link a page of the site holds.
// The addresses are parsed once, outside the timed loop, and the system's answer is a cheap
// scheme check, so the figure is the decision's own work.

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

#include "webshell/NavigationPolicy.h"

namespace {

using platform::URL;
using platform::WKNavigationType;

const std::optional<std::string> kHomeHost = "intranet.test";

void decideLink(benchmark::State& state, const char* address, NavigationDecision expected) {
  const std::optional<URL> url = URL::fromString(address);
  if (!url) {
    state.SkipWithError("the link's address does not parse");
    return;
  }
  const std::function<bool(const URL&)> canOpenURL = [](const URL& u) {
    const std::string& scheme = u.scheme();
    return scheme == "http" || scheme == "https" || scheme == "mailto";
  };
  if (decideNavigationPolicy(WKNavigationType::linkActivated, url, kHomeHost, canOpenURL) !=
      expected) {
    state.SkipWithError("the decision is not the one this link should get");
    return;
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
    NavigationDecision decision =
        decideNavigationPolicy(WKNavigationType::linkActivated, url, kHomeHost, canOpenURL);
    benchmark::DoNotOptimize(decision);
  }
}

using platform::WKNavigationActionPolicy;
constexpr NavigationDecision kStay{WKNavigationActionPolicy::allow, OutwardAction::none};
constexpr NavigationDecision kToSystem{WKNavigationActionPolicy::allow,
                                       OutwardAction::openInSystem};
constexpr NavigationDecision kToSheet{WKNavigationActionPolicy::allow,
                                      OutwardAction::presentBrowserSheet};
constexpr NavigationDecision kRefused{WKNavigationActionPolicy::cancel, OutwardAction::none};

BENCHMARK_CAPTURE(decideLink, site_link, "https://intranet.test/news/2024/summer-party.html",
                  kStay);
BENCHMARK_CAPTURE(decideLink, mail_link, "mailto:helpdesk@example.com", kToSystem);
BENCHMARK_CAPTURE(decideLink, outside_link, "https://www.example.org/about/contact?lang=en",
                  kToSheet);
BENCHMARK_CAPTURE(decideLink, cancelled_link, "tel:+4930123456", kRefused);

}  // namespace

BENCHMARK_MAIN();
