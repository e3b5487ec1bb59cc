/*
 * Tests how the root ViewController sets itself up and loads. It covers hiding the navigation bar
 * on a process's first controller, the first request and its defaults, and loadRequest's rules
 * about the base address. It also covers the modern web view laid over the legacy one on 17, the
 * legacy view alone on 9.3.5, and a storyboard scene without outlets. Each test uses a
 * WebShellHarness. The first test also runs in a process of its own, because isFirstLoad is
 * process-wide.
 */
#include <gtest/gtest.h>

#include "support/FreshProcess.h"
#include "support/WebShellHarness.h"
#include "webshell/FirstLoad.h"

namespace {

using namespace platform;
using testing_support::WebShellHarness;

// Returns the address of the index-th loaded request. at() throws when fewer requests were loaded,
// which fails the test instead of reading past the end.
std::string loadedAddress(const headless::HeadlessWebEngine& engine, size_t index = 0) {
  return engine.loadedRequests().at(index).url->absoluteString();
}

TEST(ViewControllerTest, OnlyTheFirstControllerHidesTheBarAlwaysAnimated) {
  // The flag is true only until the first page of a process loads, so this test needs a
  // process of its own.
  if (!testing_support::inFreshProcess()) {
    EXPECT_TRUE(testing_support::passesInFreshProcess());
    return;
  }
  EXPECT_TRUE(isFirstLoad);
  WebShellHarness harness;
  harness.showInitialScene();
  auto& navigation = *harness.navigation;
  // Showing the first scene clears isFirstLoad, and that controller hides the bar with animation.
  EXPECT_FALSE(isFirstLoad);
  EXPECT_TRUE(harness.root->shouldHideNavBar);
  EXPECT_TRUE(navigation.isNavigationBarHidden());
  EXPECT_TRUE(navigation.lastBarChangeAnimated());

  auto pushed = testing_support::instantiateViewController();
  pushed->shouldHideNavBar = true;  // replaced when its view loads
  navigation.pushViewController(pushed, false);
  // Loading the pushed controller's view sets the flag to false, so the bar reappears with
  // animation. Popping back to the root hides it again.
  EXPECT_FALSE(pushed->shouldHideNavBar);
  EXPECT_FALSE(navigation.isNavigationBarHidden());
  EXPECT_TRUE(navigation.lastBarChangeAnimated());

  navigation.popViewControllerAnimated(false);
  EXPECT_TRUE(navigation.isNavigationBarHidden());
  EXPECT_TRUE(navigation.lastBarChangeAnimated());
}

TEST(ViewControllerTest, FirstPageIsTheBuiltInAddressWithRequestDefaults) {
  WebShellHarness harness;
  harness.showInitialScene();
  const auto& engine = harness.pageEngine(harness.root);
  ASSERT_EQ(engine.loadedRequests().size(), 1u);
  const auto& first = engine.loadedRequests()[0];
  // The first request is INTRANET_TEST_BASE_URL, using GET and a 60-second timeout.
  EXPECT_EQ(first.url->absoluteString(), INTRANET_TEST_BASE_URL);
  EXPECT_EQ(first.httpMethod, "GET");
  EXPECT_EQ(first.timeoutInterval, std::chrono::seconds(60));
}

TEST(ViewControllerTest, LoadRequestNeedsABaseAddressAndUsesItWithoutARequest) {
  WebShellHarness harness;
  harness.showInitialScene();
  auto& root = *harness.root;
  auto& engine = harness.pageEngine(harness.root);

  root.loadRequest(std::nullopt);
  // With no request given, loadRequest loads a default URLRequest of the configuration's base_url,
  // compared whole on the next line.
  EXPECT_EQ(loadedAddress(engine, 1), "https://intranet.test/start");
  EXPECT_EQ(engine.loadedRequests()[1],
            URLRequest(*URL::fromString("https://intranet.test/start")));

  URLRequest other(*URL::fromString("https://elsewhere.example/page"));
  other.timeoutInterval = std::chrono::seconds(5);
  root.loadRequest(other);
  // A given request is loaded unchanged, including its 5-second timeout and an outside host.
  EXPECT_EQ(engine.loadedRequests()[2], other);

  // What a controller holds when the built-in address cannot be read.
  root.loadRequest(URLRequest());
  // An empty URLRequest loads nothing.
  EXPECT_EQ(engine.loadedRequests().size(), 3u);

  // Once the base address is gone, loadRequest loads nothing, whether or not it gets a request.
  root.configService->setBaseURL(std::nullopt);
  root.loadRequest(std::nullopt);
  root.loadRequest(other);
  EXPECT_EQ(engine.loadedRequests().size(), 3u);
}

TEST(ViewControllerTest, WithoutBaseAddressNothingLoadsAndTheSpinnerKeepsTurning) {
  // There is a home host but no base_url. Nothing loads, and the spinner is never stopped.
  WebShellHarness harness(R"({"base_url_home_host":"intranet.test"})");
  harness.showInitialScene();
  WebShellHarness::drain();
  EXPECT_TRUE(harness.pageEngine(harness.root).loadedRequests().empty());
  EXPECT_TRUE(harness.root->activityIndicatorView->isAnimating());
}

TEST(ViewControllerTest, ModernWebViewLiesOverTheLegacyOneAndTakesItsFrame) {
  WebShellHarness harness;
  harness.showInitialScene();
  auto& root = *harness.root;
  ASSERT_TRUE(root.wkWebView);
  // The modern view is initialWebview and the last subview, so it lies on top. The legacy view
  // stays unhidden but has no engine.
  EXPECT_EQ(root.wkWebView, root.initialWebview);
  EXPECT_EQ(root.view()->subviews().back(), root.wkWebView);
  EXPECT_FALSE(root.webView->isHidden());
  EXPECT_FALSE(root.webView->hasEngine());  // the legacy web view never loads
  EXPECT_EQ(root.webView->autoresizingMask(), 18u);
  EXPECT_EQ(root.wkWebView->autoresizingMask(), 0u);
  EXPECT_TRUE(root.wkWebView->allowsBackForwardNavigationGestures());
  EXPECT_EQ(root.refreshControl->superview(), root.wkWebView->scrollView().get());
  EXPECT_EQ(root.wkWebView->navigationDelegate().get(), static_cast<WKNavigationDelegate*>(&root));
  EXPECT_EQ(root.wkWebView->uiDelegate().get(), static_cast<WKUIDelegate*>(&root));

  // The frames are equal at first. After a resize and layout, the legacy view follows the window's
  // 800-point width and the modern view takes the same frame.
  EXPECT_EQ(root.wkWebView->frame(), root.webView->frame());
  harness.window->setFrame({0, 0, 800, 600});
  harness.window->layoutRoot();
  EXPECT_EQ(root.webView->frame().width, 800);
  EXPECT_EQ(root.wkWebView->frame(), root.webView->frame());
}

TEST(ViewControllerTest, BeforeTenTheLegacyWebViewShowsThePages) {
  WebShellHarness harness(testing_support::kSiteConfig, {9, 3, 5});
  harness.showInitialScene();
  auto& root = *harness.root;
  // On 9.3.5 there is no modern view. The legacy view holds the refresh control and loads the
  // first page.
  EXPECT_FALSE(root.wkWebView);
  EXPECT_EQ(root.refreshControl->superview(), root.webView->scrollView().get());
  const auto& engine = harness.pageEngine(harness.root);
  EXPECT_EQ(loadedAddress(engine), INTRANET_TEST_BASE_URL);
  // initialWebview here has no engine and keeps its frame through the resize below.
  EXPECT_FALSE(root.initialWebview->hasEngine());

  const CGRect before = root.initialWebview->frame();
  harness.window->setFrame({0, 0, 800, 600});
  harness.window->layoutRoot();
  EXPECT_EQ(root.initialWebview->frame(), before);
}

TEST(ViewControllerTest, SceneWithoutOutletsStillLoadsAndFailsWithoutCrashing) {
  WebShellHarness harness;
  // The storyboard is written before showInitialScene. Its page scene has only a plain view, so
  // the controller's outlets stay unset.
  harness.bundle.write("Main.storyboard.json", R"({
    "initialViewController": "nav",
    "scenes": {
      "nav": {"class": "UINavigationController", "rootViewController": "page"},
      "page": {"class": "ViewController", "storyboardIdentifier": "ViewController",
               "view": {"class": "UIView", "frame": [0, 0, 320, 480]}}}})");
  harness.backend().loadOutcome = [](const URLRequest&) { return headless::LoadOutcome::fail; };
  harness.backend().reachability = 0;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& root = *harness.root;
  // With no legacy outlet, the modern view takes the root view's bounds. The offline failure hides
  // it, and the reload button shows it again once the network is reachable.
  EXPECT_FALSE(root.webView);
  EXPECT_TRUE(root.wkWebView->isHidden());
  EXPECT_EQ(root.wkWebView->frame(), root.view()->bounds());
  harness.backend().reachability = platform::kReachabilityFlagsReachable;
  root.reloadButtonAction();
  EXPECT_FALSE(root.wkWebView->isHidden());
}

}  // namespace
