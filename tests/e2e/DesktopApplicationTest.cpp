// A whole first start of the desktop program, in this process: the command line, the
// launch, the app's window and what the command line hands to the app.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/MainWindow.h"
#include "platform/desktop/Presentations.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserActivity.h"
#include "platform/push/OneSignal.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIWindow.h"
#include "platform/webkit/WKWebView.h"

namespace {

using namespace platform;
using desktop::DesktopBackend;
using desktop::MainWindow;

class ActionRecorder : public UIViewController {
 public:
  explicit ActionRecorder(std::vector<std::string>& log)
      : UIViewController(std::nullopt, nullptr), log_(log) {}
  bool performAction(std::string_view action, UIControl&) override {
    log_.push_back("action " + std::string(action));
    return true;
  }

 private:
  std::vector<std::string>& log_;
};

class RecordingDelegate : public UIApplicationDelegate {
 public:
  explicit RecordingDelegate(std::vector<std::string>& log) : log_(log) {}
  bool applicationDidFinishLaunchingWithOptions(
      UIApplication&, const std::optional<LaunchOptions>& options) override {
    log_.emplace_back(options ? "launch with options" : "launch");
    return true;
  }
  bool applicationContinueUserActivity(UIApplication&, const NSUserActivity& activity,
                                       const std::function<void()>& restorationHandler) override {
    log_.push_back("activity " + activity.activityType + " " +
                   (activity.webpageURL ? activity.webpageURL->absoluteString() : "(none)"));
    restorationHandler();
    return true;
  }

 private:
  std::vector<std::string>& log_;
};

// Steps through the running app on the main loop, one check per tick, and closes the app's
// window at the end (or when a step never comes true).
class Scenario {
 public:
  using Step = std::function<bool()>;
  void add(std::string name, Step step) { steps_.emplace_back(std::move(name), std::move(step)); }

  void start() { g_timeout_add(20, &Scenario::tick, this); }
  const std::string& failedStep() const { return failed_; }

 private:
  static gboolean tick(gpointer data) {
    auto* scenario = static_cast<Scenario*>(data);
    if (scenario->index_ < scenario->steps_.size()) {
      if (scenario->steps_[scenario->index_].second()) {
        ++scenario->index_;
        scenario->ticks_ = 0;
      } else if (++scenario->ticks_ > 1000) {
        scenario->failed_ = scenario->steps_[scenario->index_].first;
        scenario->index_ = scenario->steps_.size();
      }
      return G_SOURCE_CONTINUE;
    }
    if (MainWindow* window = DesktopBackend::instance().mainWindow(); window && window->window()) {
      gtk_window_close(window->window());
    }
    return G_SOURCE_REMOVE;
  }

  std::vector<std::pair<std::string, Step>> steps_;
  size_t index_ = 0;
  int ticks_ = 0;
  std::string failed_;
};

class DesktopApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousBundle = Bundle::main().bundlePath();
    bundle =
        std::filesystem::temp_directory_path() / ("desktop-app-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(bundle);
    // An identifier of its own, so that the test never hands itself to a running app.
    std::ofstream(bundle / "Info.json") << R"({"CFBundleIdentifier": "com.example.intranet.tests.p)"
                                        << getpid() << R"(", "CFBundleName": "Intranet Test"})";
    UIApplication::shared().setAssociatedDomains(
        {"intranet.example.com", "intranet.example.com/*"});
  }
  void TearDown() override {
    Bundle::setMainBundlePath(previousBundle);
    std::filesystem::remove_all(bundle);
    UIApplication::shared().reset();
    OneSignal::reset();
    UIApplication::shared().setAssociatedDomains({});
  }

  // Runs a first start of the program on the test's bundle with these further arguments, and
  // the scenario on the running app. The app's root view holds a web view with a refresh
  // control; the log gets what reaches the app's delegate, its notification handler and the
  // refresh control's target, in order.
  void runFirstStart(const std::vector<std::string>& furtherArguments, Scenario& scenario) {
    const auto refreshTarget = std::make_shared<ActionRecorder>(log);
    refresh = std::make_shared<UIRefreshControl>();
    refresh->addTarget(refreshTarget, "pulled", UIControl::valueChanged);
    const auto launch = [&](const std::optional<LaunchOptions>& options) {
      auto& application = UIApplication::shared();
      auto delegate = std::make_shared<RecordingDelegate>(log);
      application.setDelegate(delegate);
      OneSignal::initWithLaunchOptions(
          options, "app-id", nullptr,
          [&](const std::optional<OSNotificationOpenedResult>& result) {
            log.push_back("opened " + result->notification->payload->additionalData->dump());
          },
          {});
      delegate->window = std::make_shared<UIWindow>(Backend::current().screenBounds());
      root = std::make_shared<UIViewController>(std::nullopt, nullptr);
      delegate->window->setRootViewController(root);
      auto webView = std::make_shared<WKWebView>(root->view()->bounds(), WKWebViewConfiguration{});
      webView->scrollView()->addSubview(refresh);
      root->view()->addSubview(webView);
      delegate->applicationDidFinishLaunchingWithOptions(application, options);
      delegate->window->makeKeyAndVisible();
      scenario.start();
    };

    std::vector<std::string> arguments{"Intranet", "--ephemeral", "--bundle", bundle.string()};
    arguments.insert(arguments.end(), furtherArguments.begin(), furtherArguments.end());
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (auto& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);

    testing::internal::CaptureStderr();
    Backend::current().runApplication(static_cast<int>(arguments.size()), argv.data(), launch);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(scenario.failedStep(), "");
    EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
    // Closing the window ended the app, which let its window go.
    EXPECT_EQ(DesktopBackend::instance().mainWindow(), nullptr);
  }

  // A step that waits for the app's window to show the root view.
  bool rootViewShown() const {
    MainWindow* window = DesktopBackend::instance().mainWindow();
    return window && window->renderer().widgetFor(*root->view()) != nullptr;
  }

  std::filesystem::path previousBundle;
  std::filesystem::path bundle;
  std::vector<std::string> log;
  std::shared_ptr<UIViewController> root;
  std::shared_ptr<UIRefreshControl> refresh;
};

TEST_F(DesktopApplicationTest, WindowShowsTheRootViewAtTheDesktopSizeAndFollowsResizes) {
  Scenario scenario;
  scenario.add("the root view is shown", [&] { return rootViewShown(); });
  scenario.add("the window opens at the desktop-sized screen and the views fill it", [&] {
    GtkWindow* window = DesktopBackend::instance().mainWindow()->window();
    int width = 0;
    int height = 0;
    gtk_window_get_default_size(window, &width, &height);
    GtkWidget* area = gtk_window_get_child(window);
    return width == 1024 && height == 768 && gtk_widget_get_height(area) > 0 &&
           UIApplication::shared().keyWindow()->frame() ==
               CGRect{0, 0, double(gtk_widget_get_width(area)),
                      double(gtk_widget_get_height(area))};
  });
  scenario.add("the window has the bundle's name", [&] {
    return std::string(gtk_window_get_title(DesktopBackend::instance().mainWindow()->window())) ==
           "Intranet Test";
  });
  scenario.add("a resized window lays the UIWindow out again", [&] {
    GtkWindow* window = DesktopBackend::instance().mainWindow()->window();
    gtk_window_set_default_size(window, 480, 800);
    // The window's size includes its title bar and decorations; the views get the rest.
    const int width = gtk_widget_get_width(gtk_window_get_child(window));
    return width > 400 && UIApplication::shared().keyWindow()->frame().width == width &&
           root->view()->frame().width == width;
  });

  runFirstStart({}, scenario);

  // A start without requests only launches the app.
  EXPECT_EQ(log, std::vector<std::string>{"launch"});
}

TEST_F(DesktopApplicationTest, RefreshKeysPullTheRefreshControlOfTheWebView) {
  Scenario scenario;
  scenario.add("the root view is shown", [&] { return rootViewShown(); });
  scenario.add("F5 and Ctrl+R pull the refresh control of the web view", [&] {
    GtkWindow* window = DesktopBackend::instance().mainWindow()->window();
    const std::string action = std::string("win.") + MainWindow::kRefreshAction;
    gchar** keys =
        gtk_application_get_accels_for_action(gtk_window_get_application(window), action.c_str());
    const std::vector<std::string> bound(keys, keys + g_strv_length(keys));
    g_strfreev(keys);
    EXPECT_EQ(bound, (std::vector<std::string>{"F5", "<Control>r"}));
    g_action_group_activate_action(G_ACTION_GROUP(window), MainWindow::kRefreshAction, nullptr);
    return refresh->isRefreshing();
  });

  runFirstStart({}, scenario);

  EXPECT_EQ(log, (std::vector<std::string>{"launch", "action pulled"}));
}

TEST_F(DesktopApplicationTest, CommandLineHandsTheLastRequestAndThePushSettingsToTheApp) {
  Scenario scenario;
  scenario.add("the root view is shown", [&] { return rootViewShown(); });

  runFirstStart({"https://intranet.example.com/news/1", "--notification-opened", R"({"url":"/a"})",
                 "https://intranet.example.com/news/2", "--push-player-id", "player-7",
                 "--push-permission", "refuse"},
                scenario);

  // Each request would replace the page of the one before: only the last one is handed over.
  EXPECT_EQ(
      log,
      (std::vector<std::string>{
          "launch", "activity NSUserActivityTypeBrowsingWeb https://intranet.example.com/news/2"}));
  EXPECT_EQ(OneSignal::state().playerId, "player-7");
  EXPECT_EQ(OneSignal::state().permissionAnswer, false);
}

}  // namespace
