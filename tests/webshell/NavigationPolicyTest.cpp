/*
 * Tests decideNavigationPolicy and the root controller that acts on its answer. A parameterised
 * table gives the function a navigation type, an optional address, an optional home host and a set
 * of schemes the system can open. The table then compares the NavigationDecision it returns, which
 * is a policy plus an outward action. The harness tests activate links through the headless engine
 * and check what the controller did: addresses passed to the system, a browser sheet presented,
 * windows pushed. They also check the backend's record of cookie reads, openURL calls, decisions
 * and loads, both their number and their order.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/uikit/SFSafariViewController.h"
#include "support/WebShellHarness.h"
#include "webshell/NavigationPolicy.h"

namespace {

using namespace platform;
using testing_support::WebShellHarness;
using Type = WKNavigationType;

constexpr auto kAllow = WKNavigationActionPolicy::allow;
constexpr auto kCancel = WKNavigationActionPolicy::cancel;

// url is nullopt for a link without an address, and homeHost is nullopt for a configuration that
// has none. openableSchemes decides what canOpen answers.
struct DecisionCase {
  const char* name;
  Type type;
  std::optional<std::string> url;
  std::optional<std::string> homeHost;
  std::set<std::string> openableSchemes;
  NavigationDecision expected;
};

void PrintTo(const DecisionCase& c, std::ostream* os) {
  *os << c.name;
}

class NavigationDecisionTest : public testing::TestWithParam<DecisionCase> {};

TEST_P(NavigationDecisionTest, Decides) {
  const auto& c = GetParam();
  // The address is parsed here. The assertion below makes an unparsable row fail outright, so it
  // is never judged as a link without an address.
  const auto url = c.url ? URL::fromString(*c.url) : std::nullopt;
  ASSERT_EQ(url.has_value(), c.url.has_value()) << "fixture address must parse";
  // canOpen looks at the scheme alone.
  const auto canOpen = [&c](const URL& u) { return c.openableSchemes.contains(u.scheme()); };
  EXPECT_EQ(decideNavigationPolicy(c.type, url, c.homeHost, canOpen), c.expected);
}

const std::set<std::string> kSystem = {"http", "https", "mailto"};
// kSystem lets the system open web and mail addresses. The four possible outcomes are: stay in the
// web view, allow and hand to the system, allow and present a browser sheet, or cancel.
const NavigationDecision kStay{kAllow, OutwardAction::none};
const NavigationDecision kToSystem{kAllow, OutwardAction::openInSystem};
const NavigationDecision kToSheet{kAllow, OutwardAction::presentBrowserSheet};
const NavigationDecision kRefused{kCancel, OutwardAction::none};

// Only linkActivated navigations are judged. Other types, links without an address and a missing
// home host all stay, and an empty home host keeps even a mail link. A link stays when its host
// contains the home host as text, case-sensitively; a home host with a scheme or port matches no
// host. Otherwise, an address containing mailto, even in its query, goes to the system. An http or
// https address goes to the browser sheet. Both are cancelled when canOpen refuses, and every
// other scheme is cancelled.
INSTANTIATE_TEST_SUITE_P(
    Table, NavigationDecisionTest,
    testing::Values(
        DecisionCase{"FormSubmissionGoesAnywhere", Type::formSubmitted, "https://other.example/",
                     "intranet.test", kSystem, kStay},
        DecisionCase{"ReloadGoesAnywhere", Type::reload, "tel:123", "intranet.test", kSystem,
                     kStay},
        DecisionCase{"ScriptNavigationGoesAnywhere", Type::other, "https://other.example/",
                     "intranet.test", kSystem, kStay},
        DecisionCase{"LinkWithoutAddress", Type::linkActivated, std::nullopt, "intranet.test",
                     kSystem, kStay},
        DecisionCase{"NoHomeHostKeepsOutsideLinks", Type::linkActivated, "https://other.example/",
                     std::nullopt, kSystem, kStay},
        DecisionCase{"EmptyHomeHostKeepsMailLinks", Type::linkActivated, "mailto:a@b.example", "",
                     kSystem, kStay},
        DecisionCase{"SiteLink", Type::linkActivated, "https://intranet.test/news", "intranet.test",
                     kSystem, kStay},
        DecisionCase{"SubdomainOfHomeHost", Type::linkActivated, "https://hr.intranet.test/",
                     "intranet.test", kSystem, kStay},
        DecisionCase{"LongerHostContainingHomeHost", Type::linkActivated,
                     "https://myintranet.testing.example/", "intranet.test", kSystem, kStay},
        DecisionCase{"HostInOtherCaseIsOutside", Type::linkActivated, "https://INTRANET.TEST/news",
                     "intranet.test", kSystem, kToSheet},
        DecisionCase{"HomeHostWithSchemeMatchesNoHost", Type::linkActivated,
                     "https://intranet.test/news", "https://intranet.test", kSystem, kToSheet},
        DecisionCase{"HomeHostWithPortMatchesNoHost", Type::linkActivated,
                     "https://intranet.test:8443/news", "intranet.test:8443", kSystem, kToSheet},
        DecisionCase{"HomeHostInPathOnlyIsOutside", Type::linkActivated,
                     "https://other.example/intranet.test", "intranet.test", kSystem, kToSheet},
        DecisionCase{"MailLinkToSystem", Type::linkActivated, "mailto:helpdesk@example.com",
                     "intranet.test", kSystem, kToSystem},
        DecisionCase{"MailtoInQueryGoesToSystem", Type::linkActivated,
                     "https://other.example/share?to=mailto:a@b.example", "intranet.test", kSystem,
                     kToSystem},
        DecisionCase{"MailLinkSystemCannotOpenIsCancelled",
                     Type::linkActivated,
                     "mailto:a@b.example",
                     "intranet.test",
                     {"http", "https"},
                     kRefused},
        DecisionCase{"OutsideWebLinkToSheet", Type::linkActivated, "http://other.example/",
                     "intranet.test", kSystem, kToSheet},
        DecisionCase{"OutsideWebLinkSystemCannotOpenIsCancelled",
                     Type::linkActivated,
                     "https://other.example/",
                     "intranet.test",
                     {"mailto"},
                     kRefused},
        DecisionCase{"TelephoneLinkIsCancelled",
                     Type::linkActivated,
                     "tel:+4930123456",
                     "intranet.test",
                     {"http", "https", "mailto", "tel"},
                     kRefused},
        DecisionCase{"OtherSchemeWithHttpInTextIsCancelled",
                     Type::linkActivated,
                     "myapp://open?u=http",
                     "intranet.test",
                     {"http", "https", "myapp"},
                     kRefused}),
    [](const auto& info) { return info.param.name; });

// One cookie read is already recorded: the decision on the first load.
TEST(NavigationPolicyTest, ControllerActsOnTheDecisionAndStartsTheCookieCheckFirst) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& root = *harness.root;
  auto& engine = harness.pageEngine(harness.root);
  auto& backend = harness.backend();
  const int readsAfterFirstLoad = backend.cookieReads();
  EXPECT_EQ(readsAfterFirstLoad, 1);  // the first load's decision

  engine.activateLink("mailto:helpdesk@example.com");
  // The mail link is handed to the system exactly once, and the navigation is still allowed.
  ASSERT_EQ(backend.openedURLs().size(), 1u);
  EXPECT_EQ(backend.openedURLs()[0].absoluteString(), "mailto:helpdesk@example.com");
  EXPECT_EQ(engine.decisions().back(), kAllow);

  engine.activateLink("https://other.example/page");
  auto sheet = std::dynamic_pointer_cast<SFSafariViewController>(root.presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->url().absoluteString(), "https://other.example/page");
  EXPECT_EQ(engine.decisions().back(), kAllow);
  // Although the sheet shows the outside page, the allowed navigation also reaches the engine as a
  // load.
  EXPECT_EQ(engine.loadedRequests().back().url->absoluteString(), "https://other.example/page");

  const size_t loads = engine.loadedRequests().size();
  engine.activateLink("tel:+4930123456");
  EXPECT_EQ(engine.decisions().back(), kCancel);
  // A cancelled link adds no load.
  EXPECT_EQ(engine.loadedRequests().size(), loads);

  // A site link in a subframe is allowed and hands nothing to the system.
  engine.activateLink("https://intranet.test/inside", /*inMainFrame=*/false);
  EXPECT_EQ(engine.decisions().back(), kAllow);
  EXPECT_EQ(backend.openedURLs().size(), 1u);

  // One cookie read per decision, cancelled ones included; none waited for.
  EXPECT_EQ(backend.cookieReads(), readsAfterFirstLoad + 4);
  // Five decisions: the first load plus the four links above.
  EXPECT_EQ(engine.decisions().size(), 5u);
}

// Addresses as the engine hands them over may hold characters a URI may not; each is still
// judged as the address it is, never as a link without one.
TEST(NavigationPolicyTest, EngineAddressesWithInvalidCharactersAreJudged) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& root = *harness.root;
  auto& engine = harness.pageEngine(harness.root);
  auto& backend = harness.backend();

  engine.activateLink("https://other.example/a|b.html?tags[]=a");
  auto sheet = std::dynamic_pointer_cast<SFSafariViewController>(root.presentedViewController());
  ASSERT_TRUE(sheet);
  // The sheet gets the address percent-encoded: | becomes %7C, and [ and ] become %5B and %5D.
  EXPECT_EQ(sheet->url().absoluteString(), "https://other.example/a%7Cb.html?tags%5B%5D=a");
  root.dismissViewControllerAnimated(false, nullptr);

  engine.activateLink("mailto:team@firm.example?subject=[Intranet] Feedback");
  ASSERT_EQ(backend.openedURLs().size(), 1u);
  // The space and brackets in the subject are encoded before the system gets the address.
  EXPECT_EQ(backend.openedURLs()[0].absoluteString(),
            "mailto:team@firm.example?subject=%5BIntranet%5D%20Feedback");

  backend.openableSchemes.insert("foo");
  engine.activateLink("foo://bar|http");
  EXPECT_EQ(engine.decisions().back(), kCancel);
  EXPECT_EQ(backend.openedURLs().size(), 1u);
}

// A link aimed at a new window is judged first, cookie check included; only an allowed one
// opens a window, and a pushed screen follows only then.
TEST(NavigationPolicyTest, NewWindowLinksAreJudgedBeforeAWindowOpens) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& root = *harness.root;
  auto& engine = harness.pageEngine(harness.root);
  auto& backend = harness.backend();
  const int reads = backend.cookieReads();

  // A cancelled link returns no window and pushes nothing, but still costs one cookie read.
  EXPECT_EQ(engine.activateLinkInNewWindow("tel:+4930123456"), nullptr);
  EXPECT_EQ(engine.decisions().back(), kCancel);
  EXPECT_EQ(backend.cookieReads(), reads + 1);
  EXPECT_EQ(harness.navigation->viewControllers().size(), 1u);

  // The outside link returns a window, while its page is presented in the browser sheet.
  EXPECT_NE(engine.activateLinkInNewWindow("https://other.example/page"), nullptr);
  EXPECT_TRUE(std::dynamic_pointer_cast<SFSafariViewController>(root.presentedViewController()));
  root.dismissViewControllerAnimated(false, nullptr);

  // A mail link also returns a window, and its address goes to the system.
  EXPECT_NE(engine.activateLinkInNewWindow("mailto:helpdesk@example.com"), nullptr);
  ASSERT_EQ(backend.openedURLs().size(), 1u);
  EXPECT_EQ(backend.openedURLs()[0].absoluteString(), "mailto:helpdesk@example.com");

  // The site link's window is pushed as a ViewController whose request is the link.
  const auto window = engine.activateLinkInNewWindow("https://intranet.test/popup");
  ASSERT_NE(window, nullptr);
  const auto& stack = harness.navigation->viewControllers();
  ASSERT_EQ(stack.size(), 3u);  // the outside and site windows; a mail window shows nothing
  EXPECT_EQ(std::dynamic_pointer_cast<ViewController>(stack.back())->request.url->absoluteString(),
            "https://intranet.test/popup");
}

}  // namespace

namespace {

using Effect = platform::headless::HeadlessBackend::Effect;
using Kind = Effect::Kind;

// The order is part of the behaviour: the cookie check starts first, any outward action
// starts before the answer, and the answer comes before the load it allows.
TEST(NavigationPolicyTest, CookieCheckFirstThenTheOutwardActionThenTheAnswer) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& root = *harness.root;
  auto& engine = harness.pageEngine(harness.root);
  auto& effects = harness.backend().effects;
  // Present effects are expected to carry the presented class's typeid name.
  const std::string sheet = typeid(SFSafariViewController).name();

  // The expected effects for each address. Every row begins with the cookie read. The phone link
  // ends at its cancel decision with no load.
  const struct {
    const char* address;
    std::vector<Effect> expected;
  } rows[] = {
      {"mailto:helpdesk@example.com",
       {{Kind::cookieRead, ""},
        {Kind::openURL, "mailto:helpdesk@example.com"},
        {Kind::decision, "allow"},
        {Kind::load, "mailto:helpdesk@example.com"}}},
      {"https://other.example/page",
       {{Kind::cookieRead, ""},
        {Kind::present, sheet},
        {Kind::decision, "allow"},
        {Kind::load, "https://other.example/page"}}},
      {"tel:+4930123456", {{Kind::cookieRead, ""}, {Kind::decision, "cancel"}}},
      {"https://intranet.test/news",
       {{Kind::cookieRead, ""},
        {Kind::decision, "allow"},
        {Kind::load, "https://intranet.test/news"}}},
  };
  // The effects are cleared for each row so that each sequence is compared alone. Dismissing and
  // draining afterwards keep one row's sheet and pending work out of the next row.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.address);
    effects.clear();
    engine.activateLink(row.address);
    EXPECT_EQ(effects, row.expected);
    root.dismissViewControllerAnimated(false, nullptr);
    WebShellHarness::drain();
  }
}

}  // namespace
