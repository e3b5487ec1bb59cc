/*
 * Tests how the web-shell controller handles windows that its pages open and close, driven through
 * WebShellHarness. A page engine's openWindow either pushes a new controller onto the harness's
 * navigation stack or only returns a web view, and closeWindow either pops the closing controller
 * or, on the root, reloads the configured base address. Pushes and pops happen on a later turn of
 * the main loop, so most checks come after WebShellHarness::drain(). The tests read shared state
 * through harness.navigation, harness.root and each engine's loadedRequests().
 */
#include <gtest/gtest.h>

#include "support/WebShellHarness.h"

namespace {

using namespace platform;
using testing_support::WebShellHarness;

// Opens a pop-up from the top controller's page and returns the pushed controller.
std::shared_ptr<ViewController> openPopUp(WebShellHarness& harness, const std::string& address) {
  // The window is opened from the current top's own engine. The top is read again only after
  // drain, so the result is the controller pushed for this window, or the old top when nothing was
  // pushed.
  auto top = std::dynamic_pointer_cast<ViewController>(harness.navigation->topViewController());
  harness.pageEngine(top).openWindow(address, /*withTargetFrame=*/false);
  WebShellHarness::drain();
  return std::dynamic_pointer_cast<ViewController>(harness.navigation->topViewController());
}

TEST(WindowsTest, NewWindowIsPushedWithItsRequestAndWebView) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto popUp = openPopUp(harness, "https://intranet.test/popup");
  // Makes sure a controller was pushed at all before its fields are read.
  ASSERT_NE(popUp, harness.root);
  ASSERT_EQ(harness.navigation->viewControllers().size(), 2u);
  EXPECT_EQ(popUp->request.url->absoluteString(), "https://intranet.test/popup");
  // The pushed controller keeps the web view handed to WebKit as its own web view instead of
  // making another.
  EXPECT_EQ(popUp->wkWebView, popUp->initialWebview);
  // The pop-up gets a process pool of its own, not the root's.
  EXPECT_NE(popUp->processPool, harness.root->processPool);
  // The pop-up is its own web view's UI delegate, so its page's later open and close requests
  // reach the pop-up and not the root, as the closing test relies on.
  EXPECT_EQ(popUp->wkWebView->uiDelegate().get(), static_cast<WKUIDelegate*>(popUp.get()));
  // With more than the root on the stack the bar is shown; closing back to the root hides it
  // again.
  EXPECT_FALSE(harness.navigation->isNavigationBarHidden());
  // WebKit loads the window's request, then the new controller's first load does again.
  const auto& loads = harness.pageEngine(popUp).loadedRequests();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].url->absoluteString(), "https://intranet.test/popup");
  EXPECT_EQ(loads[1].url->absoluteString(), "https://intranet.test/popup");
}

// A pop-up shows web pages only; the window is still given to WebKit.
TEST(WindowsTest, PopUpOfAnythingButAWebAddressIsNotPushed) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& engine = harness.pageEngine(harness.root);
  // Four non-web addresses (file, about, data). Each still yields a web view, but after every
  // drain the stack holds only the root.
  for (const char* address : {"file:///etc/passwd", "file:///root/", "about:blank", "data:,x"}) {
    SCOPED_TRACE(address);
    EXPECT_TRUE(engine.openWindow(address, /*withTargetFrame=*/false));
    WebShellHarness::drain();
    EXPECT_EQ(harness.navigation->viewControllers().size(), 1u);
  }
}

// Whatever asks, the controller loads only web addresses: a configured base address of
// another scheme loads nothing either.
TEST(WindowsTest, ControllerLoadsNothingButWebAddresses) {
  // The base address has the file scheme, so none of the loads below may use it.
  WebShellHarness harness(R"({"base_url":"file:///etc/","base_url_home_host":"intranet.test"})");
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& root = *harness.root;
  auto& engine = harness.pageEngine(harness.root);
  // Only the built-in first page was loaded, not the configured file address.
  ASSERT_EQ(engine.loadedRequests().size(), 1u);  // the built-in first page

  root.loadRequest(URLRequest(*URL::fromString("file:///etc/passwd")));
  root.loadRequest(std::nullopt);  // the configured base address
  engine.closeWindow();            // a root page that closes its window loads it too
  WebShellHarness::drain();
  // None of the three routes added a load.
  EXPECT_EQ(engine.loadedRequests().size(), 1u);
}

TEST(WindowsTest, ActionWithTargetFrameGetsAWebViewAndNothingIsPushed) {
  WebShellHarness harness;
  harness.showInitialScene();
  // No drain is needed: with a target frame, the call returns a web view at once and pushes
  // nothing.
  auto window = harness.pageEngine(harness.root).openWindow("https://intranet.test/f", true);
  EXPECT_TRUE(window);
  EXPECT_EQ(harness.navigation->viewControllers().size(), 1u);
}

TEST(WindowsTest, ClosingWalksTheStackTopDownOnTheNextTurn) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto a = openPopUp(harness, "https://intranet.test/a");
  auto b = openPopUp(harness, "https://intranet.test/b");
  ASSERT_EQ(harness.navigation->viewControllers().size(), 3u);

  harness.pageEngine(b).closeWindow();
  // The pop is deferred, so right after closeWindow the stack is unchanged.
  EXPECT_EQ(harness.navigation->viewControllers().size(), 3u);  // deferred
  WebShellHarness::drain();
  EXPECT_EQ(harness.navigation->topViewController(), a);

  harness.pageEngine(a).closeWindow();
  WebShellHarness::drain();
  EXPECT_EQ(harness.navigation->topViewController(), harness.root);
  EXPECT_TRUE(harness.navigation->isNavigationBarHidden());
}

TEST(WindowsTest, RootThatClosesItsWindowReloadsTheBaseAddress) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& engine = harness.pageEngine(harness.root);
  // The root reloads its base address at once, with no drain before the check.
  engine.closeWindow();
  EXPECT_EQ(engine.loadedRequests().back().url->absoluteString(), "https://intranet.test/start");

  // With no base address, a root close loads nothing.
  harness.root->configService->setBaseURL(std::nullopt);
  const size_t loads = engine.loadedRequests().size();
  engine.closeWindow();
  WebShellHarness::drain();
  EXPECT_EQ(engine.loadedRequests().size(), loads);
}

TEST(WindowsTest, CloseOfAnotherWebViewIsIgnored) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  WKWebView stranger;
  const size_t loads = harness.pageEngine(harness.root).loadedRequests().size();
  // A web view that is not the root's own is ignored: no reload happens.
  harness.root->webViewDidClose(stranger);
  EXPECT_EQ(harness.pageEngine(harness.root).loadedRequests().size(), loads);
}

TEST(WindowsTest, PageWithoutNavigationControllerOpensNothingAndReloadsOnClose) {
  WebShellHarness harness;
  harness.showInitialScene();
  auto page = testing_support::instantiateViewController();
  page->request = URLRequest(*URL::fromString("https://intranet.test/opened"));
  // The page becomes the window's root directly, with no navigation controller above it.
  harness.window->setRootViewController(page);
  WebShellHarness::drain();
  auto& engine = harness.pageEngine(page);

  auto window = engine.openWindow("https://intranet.test/popup", false);
  EXPECT_TRUE(window);  // a web view is still returned
  // Nothing replaced the page as root, so nothing was pushed.
  EXPECT_EQ(harness.window->rootViewController(), page);

  engine.closeWindow();
  // The reload goes to the base address, not to the page's own "/opened" request.
  EXPECT_EQ(engine.loadedRequests().back().url->absoluteString(), "https://intranet.test/start");
}

}  // namespace
