/*
 * Launches the app through the test harness and checks how it answers a tapped push notification
 * and a continued browsing activity. It checks what the app prints to standard output, whether the
 * window's root is replaced by a fresh page, and which request that page holds and loads through
 * the harness's page engine. It also checks how a universal link changes the shared
 * configuration's base address. Each test launches with launchApp and drains the harness so launch
 * work has finished before the event under test is delivered. Parameterised suites feed payloads
 * and activities that must leave the window as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/LaunchedApp.h"
#include "configuration/Strings.h"

namespace {

using namespace platform;
using app_testing::launchApp;
using app_testing::openedWithData;
using testing_support::WebShellHarness;

// Each expected line is wrapped in double quotes and ends in a newline, and the tests compare the
// whole captured output for equality, so these texts must match the printed lines character for
// character.
constexpr const char* kTapped = "\"Notification tapped\"\n";
constexpr const char* kNotFound = "\"Target url not found. Default URL will be used.\"\n";
constexpr const char* kInvalid = "\"The url parameter is not valid. Open url failed.\"\n";
constexpr const char* kLinkTapped = "\"universal link tapped\"\n";
// A configuration with a home host but no base_url key, used where the app must run without a
// configured base address.
constexpr const char* kNoBaseConfig = R"({"base_url_home_host":"intranet.test"})";

// Returns exactly what the action wrote to standard output, so an EXPECT_EQ against it fails on
// any extra, missing or reordered line.
std::string capturedStdout(const std::function<void()>& action) {
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

// The page the window shows on its own, without a navigation controller around it.
std::shared_ptr<ViewController> rootPage(const AppDelegate& delegate) {
  // Null while the root is a navigation controller, as it is right after launch; a page opened by
  // a notification or a link becomes the root directly.
  return std::dynamic_pointer_cast<ViewController>(delegate.window->rootViewController());
}

// Unlike openedWithData, this payload has no additionalData set at all and no notification ID,
// only a title.
OSNotificationOpenedResult openedWithoutAdditionalData() {
  OSNotificationPayload payload;
  payload.title = "News";
  return OSNotificationOpenedResult{OSNotification{payload}};
}

// One tapped-notification scenario; name becomes the gtest test name through the instantiation's
// name generator, so it must be a valid identifier and unique in the suite.
struct OpenedCase {
  const char* name;
  // Absent means deliverOpened receives no result at all, which is a different case from a result
  // without a notification.
  std::optional<OSNotificationOpenedResult> result;
  // The full text the delivery must print, line by line, in order.
  std::string expectedOutput;
  // The address shown as the new root page; absent when the window keeps its content.
  std::optional<std::string> opens;
};

// Lets gtest print a failing case by its name instead of dumping the raw bytes of the struct.
void PrintTo(const OpenedCase& c, std::ostream* os) {
  *os << c.name;
}

class OpenedNotificationTest : public testing::TestWithParam<OpenedCase> {};

TEST_P(OpenedNotificationTest, PrintsWhatItFoundAndOpensOnlyAValidAddress) {
  const auto& c = GetParam();
  // The harness comes before launch because the page engines checked at the end are looked up
  // through it.
  WebShellHarness harness;
  const auto delegate = launchApp();
  // Runs the work queued during launch, so the root recorded next is the settled launch-time root.
  WebShellHarness::drain();
  // Kept so that the cases that open nothing can check the window still holds this very controller
  // object.
  const auto rootBefore = delegate->window->rootViewController();

  // Only the delivery is captured, so the launch output does not leak into the comparison.
  EXPECT_EQ(capturedStdout([&] { OneSignal::deliverOpened(c.result); }), c.expectedOutput);

  if (!c.opens) {
    EXPECT_EQ(delegate->window->rootViewController(), rootBefore);
    return;
  }
  // The opened page must be the window root itself, without a navigation controller around it.
  const auto page = rootPage(*delegate);
  ASSERT_TRUE(page);
  // The expected request is built from the address alone; the next two checks pin its GET method
  // and its 60-second timeout explicitly.
  const URLRequest expected(*URL::fromString(*c.opens));
  EXPECT_EQ(page->request, expected);
  EXPECT_EQ(page->request.httpMethod, "GET");
  EXPECT_EQ(page->request.timeoutInterval, std::chrono::seconds(60));
  const auto& engine = harness.pageEngine(page);
  // The engine must have received exactly one load, and it must be the same request, so the page
  // loaded once and with that address.
  ASSERT_EQ(engine.loadedRequests().size(), 1u);
  EXPECT_EQ(engine.loadedRequests().front(), expected);
}

// Only the exact key targetUrl with a string value is read: other spellings, a missing key or a
// number fall back silently after the tapped line. A string is printed before it is judged, and an
// address with a blank, quotes, a file scheme or a script scheme is then rejected. In
// TextWithQuotes the printed line escapes the inner quotes with backslashes. The one valid https
// address opens, and the extra key x is ignored.
INSTANTIATE_TEST_SUITE_P(
    Payloads, OpenedNotificationTest,
    testing::Values(
        OpenedCase{"AbsentResult", std::nullopt, std::string(kTapped) + kNotFound, std::nullopt},
        OpenedCase{"NoNotification", OSNotificationOpenedResult{}, std::string(kTapped) + kNotFound,
                   std::nullopt},
        OpenedCase{"NoPayload", OSNotificationOpenedResult{OSNotification{}},
                   std::string(kTapped) + kNotFound, std::nullopt},
        OpenedCase{"NoAdditionalData", openedWithoutAdditionalData(),
                   std::string(kTapped) + kNotFound, std::nullopt},
        OpenedCase{"NoTargetKey", openedWithData({{"page", "https://intranet.test/news"}}),
                   std::string(kTapped) + kNotFound, std::nullopt},
        OpenedCase{"CapitalisedKey", openedWithData({{"TargetUrl", "https://intranet.test/news"}}),
                   std::string(kTapped) + kNotFound, std::nullopt},
        OpenedCase{"LowerCaseKey", openedWithData({{"targeturl", "https://intranet.test/news"}}),
                   std::string(kTapped) + kNotFound, std::nullopt},
        OpenedCase{"NumberValue", openedWithData({{"targetUrl", 42}}),
                   std::string(kTapped) + kNotFound, std::nullopt},
        OpenedCase{"TextWithBlank", openedWithData({{"targetUrl", "https://intranet.test/a page"}}),
                   std::string(kTapped) + "\"Target url string: https://intranet.test/a page\"\n" +
                       kInvalid,
                   std::nullopt},
        OpenedCase{"TextWithQuotes",
                   openedWithData({{"targetUrl", "https://intranet.test/say\"hi\""}}),
                   std::string(kTapped) +
                       "\"Target url string: https://intranet.test/say\\\"hi\\\"\"\n" + kInvalid,
                   std::nullopt},
        OpenedCase{"LocalFile", openedWithData({{"targetUrl", "file:///root/"}}),
                   std::string(kTapped) + "\"Target url string: file:///root/\"\n" + kInvalid,
                   std::nullopt},
        OpenedCase{"ScriptAddress", openedWithData({{"targetUrl", "javascript:alert(1)"}}),
                   std::string(kTapped) + "\"Target url string: javascript:alert(1)\"\n" + kInvalid,
                   std::nullopt},
        OpenedCase{
            "ValidAddress",
            openedWithData({{"targetUrl", "https://intranet.test/news?id=7"}, {"x", 1}}),
            std::string(kTapped) + "\"Target url string: https://intranet.test/news?id=7\"\n",
            "https://intranet.test/news?id=7"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pop-up is pushed beside the first page before a notification arrives. The new page must stand
// alone as the window root, and the old navigation controller, the first page and the pop-up must
// all be freed once the test drops its own strong pointer.
TEST(OpenPageTest, OpenedPageReplacesTheWholeStack) {
  WebShellHarness harness;
  const auto delegate = launchApp();
  WebShellHarness::drain();
  auto first = app_testing::firstPage(*delegate);
  ASSERT_TRUE(first);
  std::weak_ptr<UIViewController> oldNavigation = delegate->window->rootViewController();
  std::weak_ptr<ViewController> oldFirst = first;
  // Calling window.open from the first page's engine pushes a second page onto the same navigation
  // controller, giving the stack two pages to discard.
  harness.pageEngine(first).openWindow("https://intranet.test/popup", false);
  auto* const navigation = first->navigationController();
  ASSERT_TRUE(navigation);
  ASSERT_EQ(navigation->viewControllers().size(), 2u);
  // Weak pointers observe the old objects without keeping them alive, so their expiry shows
  // whether anything else still holds them.
  std::weak_ptr<UIViewController> popUp = navigation->viewControllers().back();

  testing::internal::CaptureStdout();
  OneSignal::deliverOpened(openedWithData({{"targetUrl", "https://intranet.test/news"}}));
  // The output is captured only to keep it out of the test log; its text is checked in the
  // parameterised suite.
  testing::internal::GetCapturedStdout();
  // Runs the work queued by the delivery before the root and the lifetimes are checked.
  WebShellHarness::drain();

  const auto page = rootPage(*delegate);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->navigationController(), nullptr);
  EXPECT_TRUE(page->isInWindowHierarchy());
  EXPECT_TRUE(delegate->window->isKeyWindow());
  EXPECT_EQ(harness.pageEngine(page).loadedRequests().size(), 1u);
  EXPECT_FALSE(first->isInWindowHierarchy());
  // The test's own strong pointer must go first, or oldFirst could never expire.
  first.reset();
  // Nothing keeps the old stack: the navigation controller and both its pages are gone.
  EXPECT_TRUE(oldNavigation.expired());
  EXPECT_TRUE(oldFirst.expired());
  EXPECT_TRUE(popUp.expired());
}

// With no base_url configured, the opened page is still made root, holds the request and has its
// view loaded, yet its engine receives no load at all.
TEST(OpenPageTest, WithoutABaseAddressTheOpenedPageIsShownButNotLoaded) {
  WebShellHarness harness(kNoBaseConfig);
  const auto delegate = launchApp();
  WebShellHarness::drain();

  testing::internal::CaptureStdout();
  OneSignal::deliverOpened(openedWithData({{"targetUrl", "https://intranet.test/news"}}));
  testing::internal::GetCapturedStdout();

  const auto page = rootPage(*delegate);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->request, URLRequest(*URL::fromString("https://intranet.test/news")));
  EXPECT_TRUE(page->isViewLoaded());
  EXPECT_TRUE(harness.pageEngine(page).loadedRequests().empty());
}

struct ActivityCase {
  const char* name;
  NSUserActivity activity;
};

void PrintTo(const ActivityCase& c, std::ostream* os) {
  *os << c.name;
}

class UserActivityWithoutLinkTest : public testing::TestWithParam<ActivityCase> {};

// None of these activities pairs the browsing-web type with a web address. The delegate still
// prints the link line and answers true, but it leaves the base address, universalLinkURL and the
// root controller as they were.
TEST_P(UserActivityWithoutLinkTest, ChangesNothingButThePrintedLine) {
  WebShellHarness harness;
  const auto delegate = launchApp();
  WebShellHarness::drain();
  const auto rootBefore = delegate->window->rootViewController();
  // Read from the shared configuration before the call, so any change the handler made would show
  // in the comparison below.
  const auto baseBefore = ASConfigService::shared()->baseURL();

  bool handled = false;
  EXPECT_EQ(capturedStdout([&] {
              handled = delegate->applicationContinueUserActivity(UIApplication::shared(),
                                                                  GetParam().activity, nullptr);
            }),
            kLinkTapped);
  EXPECT_TRUE(handled);
  EXPECT_EQ(ASConfigService::shared()->baseURL(), baseBefore);
  EXPECT_FALSE(delegate->universalLinkURL);
  EXPECT_EQ(delegate->window->rootViewController(), rootBefore);
}

// An empty type is rejected even with a valid web address, and the browsing type is rejected
// without an address or with a file address.
INSTANTIATE_TEST_SUITE_P(
    Activities, UserActivityWithoutLinkTest,
    testing::Values(ActivityCase{"EmptyTypeWithAddress",
                                 NSUserActivity{"", URL::fromString("https://intranet.test/news")}},
                    ActivityCase{"EmptyTypeWithoutAddress", NSUserActivity{"", std::nullopt}},
                    ActivityCase{"BrowsingWithoutAddress",
                                 NSUserActivity{NSUserActivity::browsingWebType, std::nullopt}},
                    ActivityCase{"BrowsingWithLocalFile",
                                 NSUserActivity{NSUserActivity::browsingWebType,
                                                URL::fromString("file:///etc/passwd")}},
                    ActivityCase{"OtherTypeWithoutAddress",
                                 NSUserActivity{"com.example.intranet.handoff", std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each link replaces the shared base address, the delegate's universalLinkURL and the root page,
// and the new root loads the link exactly once. A second link, even on another host, builds a new
// page instead of reusing the first.
TEST(UniversalLinkTest, LinkBecomesTheBaseAddressAndTheRootPageAndTheLastOneWins) {
  WebShellHarness harness;
  const auto delegate = launchApp();
  WebShellHarness::drain();
  const auto first = *URL::fromString("https://intranet.test/news/1");
  const auto second = *URL::fromString("https://other.intranet.test/news/2");

  bool handled = false;
  EXPECT_EQ(capturedStdout([&] {
              handled = delegate->applicationContinueUserActivity(
                  UIApplication::shared(), {NSUserActivity::browsingWebType, first}, nullptr);
            }),
            kLinkTapped);
  EXPECT_TRUE(handled);
  EXPECT_EQ(ASConfigService::shared()->baseURL(), first);
  EXPECT_EQ(delegate->universalLinkURL, first);
  const auto firstPage = rootPage(*delegate);
  ASSERT_TRUE(firstPage);
  EXPECT_EQ(harness.pageEngine(firstPage).loadedRequests(), std::vector{URLRequest(first)});

  EXPECT_EQ(capturedStdout([&] {
              handled = delegate->applicationContinueUserActivity(
                  UIApplication::shared(), {NSUserActivity::browsingWebType, second}, nullptr);
            }),
            kLinkTapped);
  EXPECT_TRUE(handled);
  EXPECT_EQ(ASConfigService::shared()->baseURL(), second);
  EXPECT_EQ(delegate->universalLinkURL, second);
  const auto secondPage = rootPage(*delegate);
  ASSERT_TRUE(secondPage);
  // A different object, not the first page reloaded with the new address.
  EXPECT_NE(secondPage, firstPage);
  EXPECT_EQ(secondPage->request, URLRequest(second));
  EXPECT_EQ(harness.pageEngine(secondPage).loadedRequests(), std::vector{URLRequest(second)});
  EXPECT_TRUE(delegate->window->isKeyWindow());

  // The registration address keeps the built-in server, whatever the links said.
  EXPECT_EQ(Strings::Endpoint::oneSignalRegister(),
            std::string(INTRANET_TEST_BASE_URL) + "/api/onesignal/register");
}

// Like WithoutABaseAddressTheOpenedPageIsShownButNotLoaded, but a link first sets the shared base
// address, and with that the notification page that follows is loaded by its engine.
TEST(UniversalLinkTest, AfterALinkANotificationPageLoadsWithoutAConfiguredBase) {
  WebShellHarness harness(kNoBaseConfig);
  const auto delegate = launchApp();
  WebShellHarness::drain();

  testing::internal::CaptureStdout();
  delegate->applicationContinueUserActivity(
      UIApplication::shared(),
      {NSUserActivity::browsingWebType, URL::fromString("https://intranet.test/start")}, nullptr);
  OneSignal::deliverOpened(openedWithData({{"targetUrl", "https://intranet.test/news"}}));
  testing::internal::GetCapturedStdout();

  const auto page = rootPage(*delegate);
  ASSERT_TRUE(page);
  const URLRequest expected(*URL::fromString("https://intranet.test/news"));
  EXPECT_EQ(page->request, expected);
  EXPECT_EQ(harness.pageEngine(page).loadedRequests(), std::vector{expected});
}

}  // namespace
