/*
 * Tests that ViewController::registerPlayerIdIfSessionCookie posts the push player id to the
 * built-in server, and checks which cookies go with it and what gets printed. Each test builds a
 * WebShellHarness, starts a LoopbackServer on kBuiltInPort, and sets the shared OneSignal state.
 * It then starts the registration, either by calling it directly or through navigation decisions
 * of the page's headless engine. It waits until the server has recorded the requests and calls
 * WebShellHarness::drain before the final checks. ConsoleCapture collects printed text, so a
 * success must print nothing and a failure exactly one line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "configuration/Strings.h"
#include "platform/http/HTTPClient.h"
#include "platform/push/OneSignal.h"
#include "support/LoopbackServer.h"
#include "support/WebShellHarness.h"
#include "wire/ConsoleCapture.h"
#include "wire/WireTestHelpers.h"

namespace {

using platform::HTTPCookie;
using platform::OneSignal;
using testing::HasSubstr;
using testing_support::CannedResponse;
using testing_support::LoopbackServer;
using testing_support::RecordedRequest;
using testing_support::WebShellHarness;
using wire_testing::ConsoleCapture;
using wire_testing::cookie;
using wire_testing::kBuiltInPort;
using wire_testing::kPlayerId;
using wire_testing::kRegisterPath;

// The push client runs and has registered with its service.
void givePlayerId() {
  // Both fields are needed: the test below shows that a started client without an identifier sends
  // nothing.
  OneSignal::state().started = true;
  OneSignal::state().playerId = kPlayerId;
}

// Returns nullopt rather than a placeholder, so an absent header can be told apart from an empty
// one; SessionOfAnotherDomain expects no Cookie header at all.
std::optional<std::string> headerOf(const RecordedRequest& request, const std::string& name) {
  const auto found = request.headers.find(name);
  if (found == request.headers.end())
    return std::nullopt;
  return found->second;
}

// The registration as the server must see it, apart from the cookies.
void expectRegistration(const RecordedRequest& request) {
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, kRegisterPath);
  EXPECT_EQ(request.query, "");
  EXPECT_EQ(request.body, std::string(R"({"player-id":")") + kPlayerId + "\"}");
  EXPECT_EQ(headerOf(request, "Content-Type"), "application/json");
  // The exact string, including the q-values, must reach the server.
  EXPECT_EQ(headerOf(request, "Accept-Encoding"), "gzip;q=1.0, compress;q=0.5");
  // Every default header of the shared default client must arrive unchanged; the header name is
  // streamed so a failure says which one differs.
  for (const auto& [name, value] : platform::HTTPClient::defaultClient().defaultHeaders())
    EXPECT_EQ(headerOf(request, name), value) << name;
}

struct CookieCase {
  const char* name;
  // The cookie list handed to the registration call.
  std::vector<HTTPCookie> cookies;
  // The Cookie header the server must receive, or nullopt when none may be sent.
  std::optional<std::string> cookieHeader;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const CookieCase& c, std::ostream* os) {
  *os << c.name;
}

class RegistrationCookieTest : public testing::TestWithParam<CookieCase> {};

TEST_P(RegistrationCookieTest, PostsThePlayerIdWithOnlyTheServersCookies) {
  WebShellHarness harness;
  LoopbackServer server(kBuiltInPort);
  givePlayerId();
  ConsoleCapture console;

  ViewController::registerPlayerIdIfSessionCookie(GetParam().cookies);
  ASSERT_TRUE(server.waitForRequests(1));
  WebShellHarness::drain();

  ASSERT_EQ(server.requests().size(), 1u);
  const auto& request = server.requests().front();
  expectRegistration(request);
  EXPECT_EQ(headerOf(request, "Cookie"), GetParam().cookieHeader);
  EXPECT_EQ(console.text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cookies, RegistrationCookieTest,
    testing::Values(CookieCase{"SessionOfTheServer",
                               {cookie("tracking", "1", "intranet.example.org"),
                                cookie("PHPSESSID", "abc123", "127.0.0.1")},
                               "PHPSESSID=abc123"},
                    CookieCase{"SessionOfAnotherDomain",
                               {cookie("PHPSESSID", "abc123", "intranet.example.org")},
                               std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The first four calls each lack something, so the single request at the end proves that none of
// them posted.
TEST(RegistrationWireTest, NothingIsSentWithoutPlayerIdOrSessionCookie) {
  WebShellHarness harness;
  LoopbackServer server(kBuiltInPort);
  ConsoleCapture console;
  const std::vector<HTTPCookie> session = {cookie("PHPSESSID", "abc123", "127.0.0.1")};

  // The push client has not started, then it has started without an identifier.
  ViewController::registerPlayerIdIfSessionCookie(session);
  OneSignal::state().started = true;
  ViewController::registerPlayerIdIfSessionCookie(session);
  // The name must match exactly.
  givePlayerId();
  // Matching is by exact, case-sensitive name: lower case, a longer name and a shorter one all
  // fail to trigger.
  ViewController::registerPlayerIdIfSessionCookie({cookie("phpsessid", "abc123", "127.0.0.1"),
                                                   cookie("PHPSESSID2", "abc123", "127.0.0.1"),
                                                   cookie("SESSID", "abc123", "127.0.0.1")});
  ViewController::registerPlayerIdIfSessionCookie({});
  WebShellHarness::drain();

  // A registration made now is the only one the server sees.
  ViewController::registerPlayerIdIfSessionCookie(session);
  ASSERT_TRUE(server.waitForRequests(1));
  WebShellHarness::drain();
  ASSERT_EQ(server.requests().size(), 1u);
  expectRegistration(server.requests().front());
  EXPECT_EQ(console.text(), "");
}

// Every decision reads the cookie store once, whether the navigation is allowed or cancelled. Two
// PHPSESSID cookies on different paths produce two registrations per decision, so 4 navigations
// give 8 requests.
TEST(RegistrationWireTest, EveryNavigationDecisionReadsTheCookiesOnceAndRegistersPerSessionCookie) {
  WebShellHarness harness;
  LoopbackServer server(kBuiltInPort);
  givePlayerId();
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& backend = harness.backend();
  auto& engine = harness.pageEngine(harness.root);
  // The first page's load was decided once and read the then empty store once.
  EXPECT_EQ(backend.cookieReads(), 1);
  EXPECT_EQ(engine.decisions().size(), 1u);

  backend.cookies = {cookie("PHPSESSID", "root", "127.0.0.1"),
                     cookie("PHPSESSID", "api", "127.0.0.1", "/api"),
                     cookie("tracking", "1", "intranet.test")};
  const std::vector<std::function<void()>> navigations = {
      [&] { engine.activateLink("https://intranet.test/news"); },
      // Cancelled: neither the site, a mail link nor a web address.
      [&] { engine.activateLink("ftp://files.example.org/report.pdf"); },
      [&] {
        engine.navigate(platform::WKNavigationType::formSubmitted, "https://intranet.test/f");
      },
      [&] { engine.activateLink("https://elsewhere.example.org/"); },
  };
  // Counts up by one per navigation; a decision that read twice, or not at all, fails at that
  // step.
  int reads = backend.cookieReads();
  for (const auto& navigate : navigations) {
    navigate();
    EXPECT_EQ(backend.cookieReads(), ++reads);
  }
  ASSERT_EQ(engine.decisions().size(), 1u + navigations.size());
  // Index 0 is the first page, 1 is the news link and 2 is the ftp link, which the policy cancels.
  EXPECT_EQ(engine.decisions()[2], platform::WKNavigationActionPolicy::cancel);

  // Two session cookies (two paths): two identical registrations for every decision.
  const std::size_t expected = 2 * navigations.size();
  ASSERT_TRUE(server.waitForRequests(expected));
  WebShellHarness::drain();
  ASSERT_EQ(server.requests().size(), expected);
  const RecordedRequest& first = server.requests().front();
  expectRegistration(first);
  // Both cookies are sent, the one with the longer path first, as the expected string requires.
  EXPECT_EQ(headerOf(first, "Cookie"), "PHPSESSID=api; PHPSESSID=root");
  // Comparing whole header maps shows that every registration carried the same Cookie header as
  // the first one.
  for (const auto& request : server.requests()) {
    EXPECT_EQ(request.method, first.method);
    EXPECT_EQ(request.path, first.path);
    EXPECT_EQ(request.body, first.body);
    EXPECT_EQ(request.headers, first.headers);
  }
}

// With {10, 3, 0} passed to the harness, decisions are still made (2 of them) but the cookie store
// is never read, so no navigation registers. A direct call afterwards still posts.
TEST(RegistrationWireTest, BeforeElevenTheCookieReaderNeverAnswers) {
  WebShellHarness harness(testing_support::kSiteConfig, {10, 3, 0});
  LoopbackServer server(kBuiltInPort);
  givePlayerId();
  harness.backend().cookies = {cookie("PHPSESSID", "abc123", "127.0.0.1")};
  harness.showInitialScene();
  auto& engine = harness.pageEngine(harness.root);
  engine.activateLink("https://intranet.test/news");
  WebShellHarness::drain();
  EXPECT_EQ(engine.decisions().size(), 2u);
  EXPECT_EQ(harness.backend().cookieReads(), 0);

  // A registration made now is the only one the server sees.
  ViewController::registerPlayerIdIfSessionCookie(harness.backend().cookies);
  ASSERT_TRUE(server.waitForRequests(1));
  WebShellHarness::drain();
  EXPECT_EQ(server.requests().size(), 1u);
}

// What the registration prints for the server's answer; nothing for a success.
struct ResponseCase {
  const char* name;
  // The answer the server gives to the registration path.
  CannedResponse response;
  // Empty: nothing is printed; otherwise one line holding this text.
  std::string printedPart;
};

void PrintTo(const ResponseCase& c, std::ostream* os) {
  *os << c.name;
}

class RegistrationResponseTest : public testing::TestWithParam<ResponseCase> {};

// Success cases wait only for the request, since no line will come. Failure cases wait for one
// printed line and check its text.
TEST_P(RegistrationResponseTest, OnlyAFailureIsPrinted) {
  const auto& c = GetParam();
  WebShellHarness harness;
  LoopbackServer server(kBuiltInPort);
  server.respond(kRegisterPath, c.response);
  givePlayerId();
  ConsoleCapture console;

  ViewController::registerPlayerIdIfSessionCookie({cookie("PHPSESSID", "abc123", "127.0.0.1")});
  ASSERT_TRUE(server.waitForRequests(1));
  if (c.printedPart.empty()) {
    WebShellHarness::drain();
    EXPECT_EQ(console.text(), "");
    return;
  }
  ASSERT_TRUE(console.waitForLines(1));
  WebShellHarness::drain();
  const std::string printed = console.text();
  EXPECT_THAT(printed, HasSubstr(c.printedPart));
  // The only newline is the last character, so exactly one terminated line was printed.
  EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
}

// Only the 200 JSON and 204 answers count as successes. An empty 200 body, an HTML page and a 500
// all print, and the 500 fails by its status alone because its body is valid JSON.
INSTANTIATE_TEST_SUITE_P(
    Responses, RegistrationResponseTest,
    testing::Values(ResponseCase{"Json", {200, "application/json", R"({"status":"ok"})"}, ""},
                    ResponseCase{"NoContent", {204, "", ""}, ""},
                    ResponseCase{"EmptyBody", {200, "application/json", ""}, "zero length"},
                    ResponseCase{"HtmlPage",
                                 {200, "text/html", "<html><body>Please log in</body></html>"},
                                 "JSON could not be serialized"},
                    ResponseCase{
                        "ServerError", {500, "application/json", R"({"status":"ok"})"}, "500"}),
    [](const auto& info) { return std::string(info.param.name); });

// No server is started here, so the post reaches nobody on the port and the transport error is
// printed.
TEST(RegistrationWireTest, RefusedConnectionPrintsAnError) {
  WebShellHarness harness;
  givePlayerId();
  ConsoleCapture console;

  ViewController::registerPlayerIdIfSessionCookie({cookie("PHPSESSID", "abc123", "127.0.0.1")});
  ASSERT_TRUE(console.waitForLines(1));
  EXPECT_THAT(console.text(), testing::StartsWith("The request failed: "));
}

}  // namespace
