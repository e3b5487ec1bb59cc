#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/desktop/MainWindow.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"
#include "webshell/ViewController.h"

namespace app_e2e {

// The demo site's address as the app's build knows it, and a page of it.
std::string siteAddress(const std::string& path);

// The push identifier the app starts with.
inline constexpr const char* kPlayerId = "e2e-player-3f9a61";

// A bundle like the program's: the project's resources, with the demo site as the firm's
// server and an identifier of this process's own. The caller removes it.
std::filesystem::path makeAppBundle();

// Runs the app in this process as the program's main() does, with a bundle of the project's
// resources whose Config.json points at the demo site, and calls the body on the main loop
// once the app's window is open. The app quits after the body. The app's configuration is
// process-wide, so the app runs once per process: false (and nothing runs) on a second call.
// The web views keep nothing unless the data options (--data-dir DIR) say otherwise.
bool runApp(const std::function<void()>& body,
            const std::vector<std::string>& dataOptions = {"--ephemeral"});
// Whether runApp() has run the app in this process.
bool appHasRun();

// Parts of the running app.
std::shared_ptr<AppDelegate> appDelegate();
std::shared_ptr<platform::UIWindow> appWindow();
// The window's root as a navigation controller; null when the root is a page by itself.
platform::UINavigationController* navigation();
// The first page: the navigation controller's root, or the window's root page.
std::shared_ptr<ViewController> rootPage();
// The page on top of the navigation controller, or the window's root page.
std::shared_ptr<ViewController> topPage();

// The desktop window that shows the app.
platform::desktop::MainWindow& mainWindow();

}  // namespace app_e2e
