/*
 * Tests how the root controller reacts to page loads that finish, fail or crash. Each test builds
 * a WebShellHarness, sets what the headless backend answers to each load and how reachable the
 * network is, shows the initial scene and drains the main queue. It then checks the spinner, the
 * refresh control, the network activity flag, the connection-lost view and which web view is
 * hidden. The system version given to the harness picks the modern or the legacy web view, and
 * pageEngine follows whichever the controller has. The engine's reload count and its list of
 * loaded requests tell a reload of the page from a new load of the controller's request.
 */
#include <gtest/gtest.h>

#include "platform/uikit/UIApplication.h"
#include "support/WebShellHarness.h"
#include "webshell/Helper.h"

namespace {

using namespace platform;
using headless::LoadOutcome;
using testing_support::WebShellHarness;

// One row of the failure table. name also becomes the test's instance name. version picks the web
// view path. outcome is the answer the backend gives to every request. online chooses between the
// reachable flag and no flags at all.
struct FailureCase {
  const char* name;
  OperatingSystemVersion version;
  LoadOutcome outcome;
  bool online;
};

// gtest prints a parameter through this overload, so a failing case is reported by its name rather
// than as raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadFailureTest : public testing::TestWithParam<FailureCase> {};

// Both indicators are running before the failure arrives. The failed load must stop all of them.
// Only an offline failure shows the connection-lost view. On the modern path the web view is
// hidden exactly when offline.
TEST_P(LoadFailureTest, FailureStopsIndicatorsAndShowsConnectionLostOnlyOffline) {
  const auto& c = GetParam();
  WebShellHarness harness(testing_support::kSiteConfig, c.version);
  // Every request the backend sees gets the case's outcome.
  harness.backend().loadOutcome = [&c](const URLRequest&) { return c.outcome; };
  // Zero sets no flag, which HelperTest below shows counts as not connected.
  harness.backend().reachability = c.online ? uint32_t{kReachabilityFlagsReachable} : 0u;
  harness.showInitialScene();
  auto& root = *harness.root;
  // Both are switched on by hand before the drain, so the expectations show that the failure
  // turned them off, not that they never came on.
  root.refreshControl->beginRefreshing();
  UIApplication::shared().setNetworkActivityIndicatorVisible(true);
  WebShellHarness::drain();

  EXPECT_FALSE(root.activityIndicatorView->isAnimating());
  EXPECT_FALSE(root.refreshControl->isRefreshing());
  EXPECT_FALSE(UIApplication::shared().isNetworkActivityIndicatorVisible());
  EXPECT_EQ(root.connectionLostView->isHidden(), c.online);
  if (root.wkWebView) {
    EXPECT_EQ(root.wkWebView->isHidden(), !c.online);
  } else {
    EXPECT_FALSE(root.webView->isHidden());  // the legacy path never hides its web view
  }
}

// Three paths, each offline and online: a plain failure on 17, a failure before commit on 10, and
// a failure on 9.3. The last argument names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Paths, LoadFailureTest,
    testing::Values(
        FailureCase{"ModernOffline", {17, 0, 0}, LoadOutcome::fail, false},
        FailureCase{"ModernOnline", {17, 0, 0}, LoadOutcome::fail, true},
        FailureCase{"ModernProvisionalOffline", {10, 0, 0}, LoadOutcome::failBeforeCommit, false},
        FailureCase{"ModernProvisionalOnline", {10, 0, 0}, LoadOutcome::failBeforeCommit, true},
        FailureCase{"LegacyOffline", {9, 3, 0}, LoadOutcome::fail, false},
        FailureCase{"LegacyOnline", {9, 3, 0}, LoadOutcome::fail, true}),
    [](const auto& info) { return info.param.name; });

// With the load held, nothing has touched the network flag yet. Completing it with finish records
// the flag on and then off, in that order and within that single completion.
TEST(LoadProgressTest, NetworkFlagComesOnAtCommitAndGoesOffAtFinish) {
  WebShellHarness harness;
  harness.backend().loadOutcome = [](const URLRequest&) { return LoadOutcome::hold; };
  harness.showInitialScene();
  auto& engine = harness.pageEngine(harness.root);
  EXPECT_TRUE(harness.backend().networkIndicatorChanges.empty());  // not at provisional start
  engine.completePendingLoad(LoadOutcome::finish);
  EXPECT_EQ(harness.backend().networkIndicatorChanges, (std::vector<bool>{true, false}));
  EXPECT_FALSE(harness.root->activityIndicatorView->isAnimating());
  EXPECT_TRUE(harness.root->connectionLostView->isHidden());
}

// On 9.0 the flag is already on while the load is still held. Hiding the web view by hand then
// shows that the finish unhides it.
TEST(LoadProgressTest, LegacyLoadSwitchesTheFlagOnAtStart) {
  WebShellHarness harness(testing_support::kSiteConfig, {9, 0, 0});
  harness.backend().loadOutcome = [](const URLRequest&) { return LoadOutcome::hold; };
  harness.showInitialScene();
  EXPECT_EQ(harness.backend().networkIndicatorChanges, (std::vector<bool>{true}));
  harness.root->webView->setHidden(true);
  harness.pageEngine(harness.root).completePendingLoad(LoadOutcome::finish);
  EXPECT_FALSE(harness.root->webView->isHidden());
  EXPECT_FALSE(UIApplication::shared().isNetworkActivityIndicatorVisible());
}

// Reachability stays at zero for the first press, so the button must neither reload nor unhide.
TEST(LoadProgressTest, ReloadButtonDoesNothingOfflineAndReloadsOnline) {
  WebShellHarness harness;
  harness.backend().loadOutcome = [](const URLRequest&) { return LoadOutcome::fail; };
  harness.backend().reachability = 0;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& root = *harness.root;
  auto& engine = harness.pageEngine(harness.root);
  ASSERT_TRUE(root.wkWebView->isHidden());

  root.reloadButtonAction();
  EXPECT_EQ(engine.reloadCount(), 0);
  EXPECT_TRUE(root.wkWebView->isHidden());

  // Hold keeps the reload unfinished, so the state between the press and the finish can be
  // checked.
  harness.backend().reachability = kReachabilityFlagsReachable;
  harness.backend().loadOutcome = [](const URLRequest&) { return LoadOutcome::hold; };
  root.reloadButtonAction();
  EXPECT_EQ(engine.reloadCount(), 1);
  EXPECT_FALSE(root.wkWebView->isHidden());
  EXPECT_FALSE(root.connectionLostView->isHidden());  // until the next finish
  engine.completePendingLoad(LoadOutcome::finish);
  EXPECT_TRUE(root.connectionLostView->isHidden());
}

// An offline first load fails before it commits, as in WebKit: there is no page to reload,
// so the button loads the controller's first request again instead of showing a blank view.
TEST(LoadProgressTest, ReloadButtonAfterAFailedFirstLoadLoadsTheRequest) {
  WebShellHarness harness;
  harness.backend().loadOutcome = [](const URLRequest&) { return LoadOutcome::failBeforeCommit; };
  harness.backend().reachability = 0;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& root = *harness.root;
  auto& engine = harness.pageEngine(harness.root);
  ASSERT_TRUE(root.wkWebView->isHidden());
  // With no committed page, the button falls back to loading root.request instead of reloading.
  ASSERT_FALSE(root.wkWebView->hasCommittedPage());

  harness.backend().reachability = kReachabilityFlagsReachable;
  harness.backend().loadOutcome = [](const URLRequest&) { return LoadOutcome::finish; };
  root.reloadButtonAction();
  // The reload count stays at 0. Entry 0 is the failed first load and entry 1 is the button's new
  // load of root.request.
  EXPECT_EQ(engine.reloadCount(), 0);
  ASSERT_EQ(engine.loadedRequests().size(), 2u);
  EXPECT_EQ(engine.loadedRequests()[1], root.request);
  WebShellHarness::drain();
  EXPECT_TRUE(root.connectionLostView->isHidden());
  EXPECT_FALSE(root.wkWebView->isHidden());
  EXPECT_TRUE(root.wkWebView->hasCommittedPage());

  // With a page shown, the button reloads it.
  root.reloadButtonAction();
  // The count moves from 0 to 1 only now that a page is committed.
  EXPECT_EQ(engine.reloadCount(), 1);
}

// With no back history, a pull loads root.request again as a second entry instead of reloading.
// Once a link has added history, a pull reloads. The refresh control keeps spinning until the
// drain delivers that load's end.
TEST(LoadProgressTest, PullReloadsWithHistoryAndLoadsTheStartRequestWithout) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& root = *harness.root;
  auto& engine = harness.pageEngine(harness.root);

  root.refreshControl->userPull();
  EXPECT_EQ(engine.reloadCount(), 0);
  ASSERT_EQ(engine.loadedRequests().size(), 2u);
  EXPECT_EQ(engine.loadedRequests()[1], root.request);
  WebShellHarness::drain();
  EXPECT_FALSE(root.refreshControl->isRefreshing());

  engine.activateLink("https://intranet.test/news");
  WebShellHarness::drain();
  ASSERT_TRUE(engine.canGoBack());
  root.refreshControl->userPull();
  EXPECT_EQ(engine.reloadCount(), 1);
  // Still refreshing here, since the reload's finish only arrives with the next drain.
  EXPECT_TRUE(root.refreshControl->isRefreshing());
  WebShellHarness::drain();
  EXPECT_FALSE(root.refreshControl->isRefreshing());
}

// "{}" gives no base address, so not even the first page loads. The pull loads nothing, and
// nothing stops the refresh control.
TEST(LoadProgressTest, PullWithoutBaseAddressLoadsNothingAndStaysRefreshing) {
  WebShellHarness harness("{}");
  harness.showInitialScene();
  harness.root->refreshControl->userPull();
  WebShellHarness::drain();
  EXPECT_TRUE(harness.pageEngine(harness.root).loadedRequests().empty());
  EXPECT_TRUE(harness.root->refreshControl->isRefreshing());
}

// Connected only when the reachable flag is set and connection-required is not. The WWAN flag
// makes no difference. Zero and an absent value (nullopt) both count as offline.
TEST(HelperTest, ConnectedOnlyWhenReachableWithoutRequiredConnection) {
  WebShellHarness harness;
  const struct {
    std::optional<uint32_t> flags;
    bool connected;
  } cases[] = {
      {kReachabilityFlagsReachable, true},
      {kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN, true},
      {kReachabilityFlagsReachable | kReachabilityFlagsConnectionRequired, false},
      {kReachabilityFlagsConnectionRequired, false},
      {0, false},
      {std::nullopt, false},
  };
  for (const auto& c : cases) {
    harness.backend().reachability = c.flags;
    // A failing row is labelled with its flags, or with 999 for the nullopt row.
    EXPECT_EQ(Helper::isConnectedToNetwork(), c.connected) << (c.flags ? *c.flags : 999);
  }
}

}  // namespace

namespace {

// A crashed page is shown again once; a second crash before it was shown waits for the
// user's Reload, which brings it back.
TEST(ContentProcessTest, FirstCrashReloadsSecondInARowShowsTheReloadButton) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& root = *harness.root;
  auto& engine = harness.pageEngine(harness.root);

  engine.crashContentProcess();
  EXPECT_EQ(engine.reloadCount(), 1);
  WebShellHarness::drain();
  EXPECT_FALSE(root.wkWebView->isHidden());
  EXPECT_TRUE(root.connectionLostView->isHidden());

  // Shown again, so the next crash is a first one too.
  engine.crashContentProcess();
  // The second crash reloads again, giving a count of 2, because the earlier reload was shown. The
  // third crash comes before that reload was drained. It adds no reload, hides the web view, shows
  // the connection-lost view and leaves the network flag off.
  EXPECT_EQ(engine.reloadCount(), 2);
  engine.crashContentProcess();  // before the reload was shown
  EXPECT_EQ(engine.reloadCount(), 2);
  EXPECT_FALSE(root.connectionLostView->isHidden());
  EXPECT_TRUE(root.wkWebView->isHidden());
  EXPECT_FALSE(UIApplication::shared().isNetworkActivityIndicatorVisible());

  root.reloadButtonAction();
  // A page was committed before the crashes, so the button reloads, giving a count of 3, and the
  // drain shows the page again.
  EXPECT_EQ(engine.reloadCount(), 3);
  WebShellHarness::drain();
  EXPECT_TRUE(root.connectionLostView->isHidden());
  EXPECT_FALSE(root.wkWebView->isHidden());
}

}  // namespace
