/*
 * Runs the real app inside the test process. runApp copies the project's resources into a
 * temporary bundle, repeats the registrations the program's main() makes, passes a built argument
 * vector to UIApplicationMain, and queues the test body on the GLib main loop once the delegate
 * exists. The body waits for the main window to be mapped, runs, then closes the window; after
 * UIApplicationMain returns, runApp drops the app's objects and deletes the bundle. A file-level
 * flag allows one run per process. The accessors walk from the shared application's delegate to
 * its window, navigation stack and pages, giving null where a link is missing.
 */
#include "RunningApp.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "MainLoop.h"
#include "configuration/Strings.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/MainWindow.h"
#include "platform/push/OneSignal.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIStoryboard.h"

namespace app_e2e {

using namespace platform;

namespace {

// Set at the start of runApp and never cleared, so a second call is refused even when the first
// run failed partway.
bool ran = false;

// A bundle like the program's: the project's resources, with the demo site as the firm's
// server and an identifier of its own, so that the app never hands itself to a running one.
std::filesystem::path makeBundle() {
  namespace fs = std::filesystem;
  // The process id in the name keeps parallel test processes apart; remove_all clears a leftover
  // from an earlier process that had the same id.
  fs::path bundle = fs::temp_directory_path() / ("app-e2e-" + std::to_string(getpid()));
  fs::remove_all(bundle);
  fs::copy(APP_E2E_RESOURCES_DIR, bundle, fs::copy_options::recursive);

  // Written after the copy, so it replaces whatever Config.json the resources held.
  std::ofstream(bundle / "Config.json") << nlohmann::json{
      {"base_url", siteAddress("/index.html")},
      {"push_notifications_enabled", "true"},
      {"base_url_home_host", "127.0.0.1"},
  }.dump(2);

  nlohmann::json info = nlohmann::json::parse(std::ifstream(bundle / "Info.json"));
  // Info.json is read, changed in this one key and written back, so its other entries stay as the
  // resources have them.
  info["CFBundleIdentifier"] = "com.example.intranet.e2e.p" + std::to_string(getpid());
  std::ofstream(bundle / "Info.json") << info.dump(2);
  return bundle;
}

void closeApp() {
  // Either the main window or its GTK window may already be gone, and then there is nothing to
  // close.
  desktop::MainWindow* window = desktop::DesktopBackend::instance().mainWindow();
  if (window != nullptr && window->window() != nullptr)
    gtk_window_close(window->window());
}

}  // namespace

std::string siteAddress(const std::string& path) {
  return std::string(Strings::Endpoint::defaultBaseURL) + path;
}

std::filesystem::path makeAppBundle() {
  return makeBundle();
}

bool appHasRun() {
  return ran;
}

bool runApp(const std::function<void()>& body, const std::vector<std::string>& dataOptions) {
  if (ran)
    return false;
  ran = true;

  // What the program's main() does before it runs the app.
  UIStoryboard::registerViewControllerClass<ViewController>("ViewController");
  const auto server = URL::fromString(Strings::Endpoint::defaultBaseURL);
  UIApplication::shared().setAssociatedDomains({*server->host(), *server->host() + "/*"});

  const std::filesystem::path bundle = makeBundle();
  std::vector<std::string> arguments{"Intranet", "--bundle", bundle.string(), "--push-player-id",
                                     kPlayerId};
  arguments.insert(arguments.end(), dataOptions.begin(), dataOptions.end());
  // The pointers point into the strings of arguments, which must outlive UIApplicationMain; the
  // trailing null ends the list as a C argv does.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (auto& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Stays false when the loop ends before the idle callback runs, which is what runApp reports.
  bool bodyRan = false;
  auto runBody = [&] {
    bodyRan = true;
    if (waitUntil([] {
          auto* window = desktop::DesktopBackend::instance().mainWindow();
          return window != nullptr && window->window() != nullptr &&
                 gtk_widget_get_mapped(GTK_WIDGET(window->window()));
        })) {
      body();
    } else {
      ADD_FAILURE() << "the app's window never appeared";
    }
    // Runs whether the body passed or not, so the main loop always gets its window closed and
    // runApp can return.
    closeApp();
  };
  UIApplicationMain(static_cast<int>(arguments.size()), argv.data(), [&] {
    // The body starts on the main loop once the launch, which makes the delegate, is over.
    g_idle_add_once([](gpointer run) { (*static_cast<decltype(runBody)*>(run))(); }, &runBody);
    return std::make_shared<AppDelegate>();
  });

  // The app's objects go before the process ends, while WebKit still runs.
  UIApplication::shared().reset();
  OneSignal::reset();
  std::filesystem::remove_all(bundle);
  // True only when the body's callback was reached.
  return bodyRan;
}

std::shared_ptr<AppDelegate> appDelegate() {
  return std::dynamic_pointer_cast<AppDelegate>(UIApplication::shared().delegate());
}

std::shared_ptr<UIWindow> appWindow() {
  const auto delegate = appDelegate();
  return delegate ? delegate->window : nullptr;
}

UINavigationController* navigation() {
  const auto window = appWindow();
  // dynamic_cast gives null when the root is a page by itself rather than a navigation controller.
  return window ? dynamic_cast<UINavigationController*>(window->rootViewController().get())
                : nullptr;
}

std::shared_ptr<ViewController> rootPage() {
  if (auto* stack = navigation()) {
    // An empty stack, or a first page of another type, gives null.
    return stack->viewControllers().empty()
               ? nullptr
               : std::dynamic_pointer_cast<ViewController>(stack->viewControllers().front());
  }
  const auto window = appWindow();
  return window ? std::dynamic_pointer_cast<ViewController>(window->rootViewController()) : nullptr;
}

std::shared_ptr<ViewController> topPage() {
  if (auto* stack = navigation())
    return std::dynamic_pointer_cast<ViewController>(stack->topViewController());
  return rootPage();
}

desktop::MainWindow& mainWindow() {
  // Dereferenced without a check, so callers may use it only while the main window exists.
  return *desktop::DesktopBackend::instance().mainWindow();
}

}  // namespace app_e2e
