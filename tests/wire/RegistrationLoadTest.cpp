// A burst of navigation decisions while the session cookie exists: every decision registers
// the player id once, and the memory the burst used is given back.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "platform/push/OneSignal.h"
#include "support/LoopbackServer.h"
#include "support/WebShellHarness.h"
#include "wire/ConsoleCapture.h"
#include "wire/SessionQueueWatch.h"
#include "wire/WireTestHelpers.h"

#if defined(__SANITIZE_ADDRESS__)
#define INTRANET_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define INTRANET_ASAN 1
#endif
#endif

#ifdef INTRANET_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using platform::HTTPCookie;
using testing_support::LoopbackServer;
using testing_support::RecordedRequest;
using testing_support::WebShellHarness;
using wire_testing::ConsoleCapture;
using wire_testing::kBuiltInPort;
using wire_testing::kPlayerId;
using wire_testing::kRegisterPath;
using wire_testing::SessionQueueWatch;

constexpr int kDecisions = 1000;
constexpr int kBatchSize = 50;
constexpr int kBatches = kDecisions / kBatchSize;

// A batch takes milliseconds, under a second even with the sanitizers' slow unwinder; the
// limit only stops a stuck run.
constexpr std::chrono::seconds kBatchLimit{20};

// What a burst may keep without a fault of the app: about 0.55 MB, the same to a few KB from
// run to run. libsoup opens a new connection for every POST, and the loopback server of
// libsoup 3.2 never frees the socket of a connection the client closed (336 bytes each, see
// tests/sanitizer-suppressions/lsan.supp); the headless engine records every decision and
// allowed load, in vectors that grow by doubling. A registration that leaked its request
// (message, headers, body and handler) would keep about 3.4 KB, 3.4 MB per burst; the
// allowance lies between, so a leak of half a KB or more per registration fails.
constexpr std::size_t kAllowedGrowth = std::size_t{1024} * 1024;

// Bytes the allocator has handed out and not had back. Unlike the resident set it falls
// again when memory is freed, so a burst that keeps nothing leaves it where it was.
std::size_t heapInUse() {
#ifdef INTRANET_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

HTTPCookie sessionCookie(std::string value) {
  HTTPCookie c;
  c.name = "PHPSESSID";
  c.value = std::move(value);
  c.domain = "127.0.0.1";
  c.path = "/";
  return c;
}

std::string headerOf(const RecordedRequest& request, const std::string& name) {
  const auto found = request.headers.find(name);
  return found == request.headers.end() ? "<none>" : found->second;
}

// The page's navigations, in turn: links inside the site, form submissions, and links the
// policy cancels. Every one is a decision, and every decision reads the cookies.
void navigateOnce(platform::headless::HeadlessWebEngine& engine, int index) {
  const std::string page = "https://intranet.test/list?item=" + std::to_string(index);
  switch (index % 3) {
    case 0:
      engine.activateLink(page);
      break;
    case 1:
      engine.navigate(platform::WKNavigationType::formSubmitted, page);
      break;
    default:
      engine.activateLink("ftp://files.intranet.example.org/" + std::to_string(index));
      break;
  }
}

struct BurstResult {
  // Exchanges the app's HTTP client ran, and registrations the server received.
  std::size_t exchanges = 0;
  std::size_t registrations = 0;
  // Requests that differ from the registration in method, path, body or content type.
  std::size_t malformed = 0;
  // How many registrations carried each Cookie header.
  std::map<std::string, int> perCookieHeader;
};

// Makes kDecisions navigation decisions in batches. Each batch has a session value of its
// own, so a lost registration and a duplicated one cannot hide each other in the count.
// The next batch starts once the server has seen the previous one: libsoup adds the jar's
// cookies when a message goes out, not when it is queued.
BurstResult runBurst(WebShellHarness& harness, const std::string& sessionPrefix) {
  LoopbackServer server(kBuiltInPort);
  const SessionQueueWatch queue;
  auto& engine = harness.pageEngine(harness.root);
  const std::size_t decisionsBefore = engine.decisions().size();
  for (int batch = 0; batch < kBatches; ++batch) {
    harness.backend().cookies = {sessionCookie(sessionPrefix + std::to_string(batch))};
    for (int i = 0; i < kBatchSize; ++i)
      navigateOnce(engine, batch * kBatchSize + i);
    const auto navigated = static_cast<std::size_t>(batch + 1) * kBatchSize;
    // Every decision was made during its call, before any cookie read was answered.
    EXPECT_EQ(engine.decisions().size(), decisionsBefore + navigated);
    if (!server.waitForRequests(navigated, kBatchLimit)) {
      ADD_FAILURE() << "batch " << batch << ": the server saw " << server.requests().size();
      break;
    }
  }
  EXPECT_TRUE(queue.waitForEnded(kDecisions, kBatchLimit))
      << queue.ended() << " of " << queue.queued() << " exchanges ended";

  BurstResult result;
  result.exchanges = queue.queued();
  result.registrations = server.requests().size();
  const std::string body = std::string(R"({"player-id":")") + kPlayerId + "\"}";
  for (const RecordedRequest& request : server.requests()) {
    if (request.method != "POST" || request.path != kRegisterPath || request.body != body ||
        headerOf(request, "Content-Type") != "application/json") {
      ++result.malformed;
    }
    ++result.perCookieHeader[headerOf(request, "Cookie")];
  }
  return result;
}

void expectEveryDecisionRegisteredOnce(const BurstResult& result, const std::string& prefix) {
  EXPECT_EQ(result.exchanges, static_cast<std::size_t>(kDecisions));
  EXPECT_EQ(result.registrations, static_cast<std::size_t>(kDecisions));
  EXPECT_EQ(result.malformed, 0u);
  std::map<std::string, int> expected;
  for (int batch = 0; batch < kBatches; ++batch)
    expected["PHPSESSID=" + prefix + std::to_string(batch)] = kBatchSize;
  EXPECT_EQ(result.perCookieHeader, expected);
}

TEST(RegistrationLoadTest, ThousandDecisionsRegisterOnceEachAndGiveTheirMemoryBack) {
  WebShellHarness harness;
  platform::OneSignal::state().started = true;
  platform::OneSignal::state().playerId = kPlayerId;
  // The first page's own decision finds no session yet.
  harness.backend().cookies.clear();
  harness.showInitialScene();
  WebShellHarness::drain();
  ConsoleCapture console;

  // The first burst pays for what is made once: GLib's and libsoup's types and caches, the
  // jar's entry, the engine's record vectors.
  const BurstResult warmUp = runBurst(harness, "warm-");
  expectEveryDecisionRegisteredOnce(warmUp, "warm-");
  WebShellHarness::drain();
  const std::size_t settled = heapInUse();

  const BurstResult burst = runBurst(harness, "load-");
  expectEveryDecisionRegisteredOnce(burst, "load-");
  WebShellHarness::drain();
  const std::size_t after = heapInUse();

  // Every registration was answered 200 with JSON: nothing may be printed.
  EXPECT_EQ(console.text(), "");
  EXPECT_LE(after, settled + kAllowedGrowth)
      << "heap in use grew from " << settled << " to " << after << " bytes";
  std::printf("heap in use after the warm-up burst: %zu bytes, after the second burst: %zu bytes\n",
              settled, after);
}

}  // namespace
