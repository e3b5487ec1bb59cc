/*
 * Launch tests: each builds a WebShellHarness first, then launches the app and checks what the
 * launch left behind. The checks cover the delegate's configuration, the window and its storyboard
 * scene, the crash reporter, analytics and push clients, and the launch options passed on.
 * Settings files can be broken before launch, and stderr is captured to read the complaints.
 * WebShellHarness::drain runs queued main-loop work, so output sent there shows up only after a
 * drain.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/LaunchedApp.h"
#include "configuration/Strings.h"
#include "platform/uikit/UIStoryboard.h"

namespace {

using namespace platform;
using app_testing::launchApp;
using app_testing::RecordingAppDelegate;
using testing_support::WebShellHarness;

// Keeps executable, identifier and storyboard but has no CrashReporter entry; two broken-settings
// cases share it.
constexpr const char* kInfoWithoutCrashReporter =
    R"({"CFBundleExecutable":"Intranet","CFBundleIdentifier":"com.example.intranet",)"
    R"("UIMainStoryboardFile":"Main"})";

TEST(LaunchTest, DelegateReadsTheConfigurationAndTheWindowShowsTheStoryboardScene) {
  WebShellHarness harness;
  std::shared_ptr<ASConfigService> seenAtCreation;
  std::optional<URL> baseAtCreation;
  platform::launchApplication(
      [&] {
        auto delegate = std::make_shared<RecordingAppDelegate>();
        seenAtCreation = delegate->configService;
        baseAtCreation = delegate->configService->baseURL();
        return delegate;
      },
      std::nullopt);
  const auto delegate =
      std::dynamic_pointer_cast<RecordingAppDelegate>(UIApplication::shared().delegate());
  ASSERT_TRUE(delegate);

  // The delegate must hold the shared configuration service itself.
  EXPECT_EQ(seenAtCreation, ASConfigService::shared());
  ASSERT_TRUE(baseAtCreation);
  EXPECT_EQ(baseAtCreation->absoluteString(), "https://intranet.test/start");

  // The platform put the storyboard's scene in the window before the handler ran.
  ASSERT_TRUE(delegate->window);
  // rootAtLaunch is the window's root when the launch handler ran; it must already be the
  // navigation controller and still be the root afterwards.
  const auto navigation = std::dynamic_pointer_cast<UINavigationController>(delegate->rootAtLaunch);
  ASSERT_TRUE(navigation);
  EXPECT_EQ(delegate->window->rootViewController(), navigation);
  // No push registration may begin during the launch itself.
  EXPECT_FALSE(delegate->pushStartedAtLaunch);
  EXPECT_EQ(delegate->returned, true);

  EXPECT_TRUE(delegate->window->isKeyWindow());
  EXPECT_EQ(UIApplication::shared().keyWindow(), delegate->window);
  const auto page = app_testing::firstPage(*delegate);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->isViewLoaded());
  EXPECT_TRUE(page->isInWindowHierarchy());
  // Exactly one request reached the first page's engine, so the page is loaded once at launch, not
  // twice.
  EXPECT_EQ(harness.pageEngine(page).loadedRequests().size(), 1u);
}

// Empty stderr shows that no service complained about its settings; start counts of 1 show each
// service started once.
TEST(LaunchTest, StartsTheServicesAndThePushClientWithItsSettings) {
  WebShellHarness harness;
  testing::internal::CaptureStderr();
  const auto delegate = launchApp<RecordingAppDelegate>();
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(delegate->returned, true);
  EXPECT_EQ(errors, "");
  EXPECT_TRUE(CrashReporter::isRunning());
  EXPECT_EQ(CrashReporter::startCount(), 1);
  EXPECT_TRUE(AnalyticsClient::isRunning());
  EXPECT_EQ(AnalyticsClient::startCount(), 1);

  const auto& push = OneSignal::state();
  EXPECT_TRUE(push.started);
  EXPECT_EQ(push.appId, Strings::OneSignal::appId);
  // Ties the id in the strings to the value the test build defines.
  EXPECT_EQ(push.appId, INTRANET_TEST_APP_ID);
  // Auto prompt is off in the settings, yet pendingPrompt is true, so the question was asked by
  // the launch itself.
  EXPECT_EQ(push.settings, (OneSignal::Settings{{"kOSSettingsKeyAutoPrompt", false}}));
  EXPECT_TRUE(push.received);
  EXPECT_TRUE(push.opened);
  EXPECT_EQ(push.displayType, 2);
  EXPECT_TRUE(push.pendingPrompt);
}

struct LaunchOptionsCase {
  const char* name;
  std::optional<LaunchOptions> options;
};

// gtest prints a parameter through PrintTo; printing only the name keeps failure output short.
void PrintTo(const LaunchOptionsCase& c, std::ostream* os) {
  *os << c.name;
}

class LaunchOptionsTest : public testing::TestWithParam<LaunchOptionsCase> {};

// An absent, an empty and a filled set of options each reach the push client as given; an absent
// set stays absent rather than becoming empty.
TEST_P(LaunchOptionsTest, PushClientGetsTheLaunchOptionsUnchanged) {
  WebShellHarness harness;
  launchApp(GetParam().options);
  EXPECT_EQ(OneSignal::state().launchOptions, GetParam().options);
}

INSTANTIATE_TEST_SUITE_P(
    Options, LaunchOptionsTest,
    testing::Values(
        LaunchOptionsCase{"Absent", std::nullopt}, LaunchOptionsCase{"Empty", LaunchOptions{}},
        LaunchOptionsCase{
            "RemoteNotification",
            LaunchOptions{
                {"UIApplicationLaunchOptionsRemoteNotificationKey", R"({"custom":{"i":"abc"}})"},
                {"UIApplicationLaunchOptionsSourceApplicationKey", "com.example.other"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// One client's settings are broken; the other client and the push client still start.
struct BrokenSettingsCase {
  // Replaces Info.json in the harness bundle when set.
  const char* name;
  const char* infoJson;  // nullptr: the project's own
  // Deletes the analytics file before launch.
  bool removeAnalytics;
  // Overwrites the analytics file when set; it is written after any removal.
  const char* analyticsJson;  // nullptr: the project's own
  // Expected outcomes: whether each client ends up running.
  bool crashReporterRuns;
  bool analyticsRuns;
};

void PrintTo(const BrokenSettingsCase& c, std::ostream* os) {
  *os << c.name;
}

class BrokenSettingsTest : public testing::TestWithParam<BrokenSettingsCase> {};

TEST_P(BrokenSettingsTest, NamesWhatIsMissingAndTheLaunchGoesOn) {
  const auto& c = GetParam();
  WebShellHarness harness;
  // Written before the launch so the launch reads the broken file.
  if (c.infoJson)
    harness.bundle.write("Info.json", c.infoJson);
  if (c.removeAnalytics)
    std::filesystem::remove(harness.bundle.path() / "Analytics-Info.json");
  if (c.analyticsJson)
    harness.bundle.write("Analytics-Info.json", c.analyticsJson);

  testing::internal::CaptureStderr();
  const auto delegate = launchApp<RecordingAppDelegate>();
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(CrashReporter::isRunning(), c.crashReporterRuns);
  // The crash reporter is asked to start once even when it then does not run.
  EXPECT_EQ(CrashReporter::startCount(), 1);
  EXPECT_EQ(AnalyticsClient::isRunning(), c.analyticsRuns);
  // Each complaint must quote the name of what is wrong: the Info entry's key or the analytics
  // file's name.
  const auto crashMessage = errors.find("\"CrashReporter\"");
  const auto analyticsMessage = errors.find("\"Analytics-Info.json\"");
  // A complaint appears exactly when its client does not run.
  EXPECT_EQ(crashMessage != std::string::npos, !c.crashReporterRuns) << errors;
  EXPECT_EQ(analyticsMessage != std::string::npos, !c.analyticsRuns) << errors;
  // The crash reporter starts first, so its complaint comes first.
  if (!c.crashReporterRuns && !c.analyticsRuns) {
    EXPECT_LT(crashMessage, analyticsMessage);
  }

  // Whatever broke, the launch still returns true, the push client starts and asks, and the window
  // becomes key.
  EXPECT_EQ(delegate->returned, true);
  EXPECT_TRUE(OneSignal::state().started);
  EXPECT_TRUE(OneSignal::state().pendingPrompt);
  EXPECT_TRUE(delegate->window->isKeyWindow());
}

// Three broken crash-reporter entries (absent, text instead of an object, a number as the key),
// two broken analytics files (absent, cut-off JSON) and both broken at once.
INSTANTIATE_TEST_SUITE_P(
    Settings, BrokenSettingsTest,
    testing::Values(
        BrokenSettingsCase{"NoCrashReporterEntry", kInfoWithoutCrashReporter, false, nullptr, false,
                           true},
        BrokenSettingsCase{"CrashReporterEntryIsText",
                           R"({"UIMainStoryboardFile":"Main","CrashReporter":"0000"})", false,
                           nullptr, false, true},
        BrokenSettingsCase{"CrashReporterKeyIsANumber",
                           R"({"UIMainStoryboardFile":"Main","CrashReporter":{"APIKey":42}})",
                           false, nullptr, false, true},
        BrokenSettingsCase{"NoAnalyticsResource", nullptr, true, nullptr, true, false},
        BrokenSettingsCase{"MalformedAnalyticsResource", nullptr, false, R"({"API_KEY": )", true,
                           false},
        BrokenSettingsCase{"BothMissing", kInfoWithoutCrashReporter, true, nullptr, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class PromptAnswerTest : public testing::TestWithParam<bool> {};

TEST_P(PromptAnswerTest, AnswerIsPrintedOnTheMainLoop) {
  WebShellHarness harness;
  // Draining after the launch empties work queued by the launch, so the later capture holds only
  // the answer's line.
  launchApp();
  WebShellHarness::drain();

  testing::internal::CaptureStdout();
  OneSignal::answerPrompt(GetParam());
  // Nothing is printed at the moment of the answer; the line appears only once the main loop runs.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  testing::internal::CaptureStdout();
  WebShellHarness::drain();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam()
                                                        ? "User accepted notifications: true\n"
                                                        : "User accepted notifications: false\n");
}

INSTANTIATE_TEST_SUITE_P(Answers, PromptAnswerTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Accepted" : "Declined"; });

// An absent notification prints nothing, while one with a payload and an empty one print the same
// line, so the content is never read.
TEST(LaunchTest, ReceivedNotificationIsPrintedAndAnAbsentOneIsNot) {
  WebShellHarness harness;
  launchApp();
  WebShellHarness::drain();

  OSNotificationPayload payload;
  payload.title = "News";
  payload.additionalData = nlohmann::json{{"targetUrl", "https://intranet.test/news"}};

  testing::internal::CaptureStdout();
  // An absent notification must print nothing.
  OneSignal::deliverReceived(std::nullopt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  testing::internal::CaptureStdout();
  OneSignal::deliverReceived(OSNotification{payload});
  OneSignal::deliverReceived(OSNotification{});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\"New notification received\"\n\"New notification received\"\n");
}

// The push client starts and asks whatever the configuration says about push messages.
struct PushConfigCase {
  const char* name;
  // No value means the harness has no configuration file at all.
  std::optional<std::string> config;
};

void PrintTo(const PushConfigCase& c, std::ostream* os) {
  *os << c.name;
}

class PushConfigTest : public testing::TestWithParam<PushConfigCase> {};

TEST_P(PushConfigTest, PushClientStartsAndAsks) {
  WebShellHarness harness(GetParam().config);
  testing::internal::CaptureStdout();
  const auto delegate = launchApp<RecordingAppDelegate>();
  // The prompt is answered and its line printed whatever the configuration says about push.
  OneSignal::answerPrompt(true);
  WebShellHarness::drain();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "User accepted notifications: true\n");

  EXPECT_EQ(delegate->returned, true);
  EXPECT_TRUE(OneSignal::state().started);
  EXPECT_EQ(OneSignal::state().appId, Strings::OneSignal::appId);
  EXPECT_EQ(OneSignal::state().displayType, 2);
}

// A missing file, "false" as text, "TRUE" in capitals and a missing entry must all start the push
// client alike.
INSTANTIATE_TEST_SUITE_P(
    Configs, PushConfigTest,
    testing::Values(
        PushConfigCase{"NoConfigFile", std::nullopt},
        PushConfigCase{
            "Disabled",
            R"({"base_url":"https://intranet.test","push_notifications_enabled":"false"})"},
        PushConfigCase{"CapitalTrue", R"({"push_notifications_enabled":"TRUE"})"},
        PushConfigCase{"NoPushEntry", R"({"base_url":"https://intranet.test"})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
