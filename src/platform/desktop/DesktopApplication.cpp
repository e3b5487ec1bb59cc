#include "platform/desktop/DesktopApplication.h"

#include <iostream>

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/GtkStartup.h"
#include "platform/desktop/MainWindow.h"
#include "platform/desktop/UniversalLinks.h"
#include "platform/desktop/WebsiteDataSessions.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserActivity.h"
#include "platform/push/OneSignal.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"

namespace platform::desktop {

namespace {

constexpr const char* kDefaultApplicationId = "com.example.intranet";

void printError(GApplicationCommandLine* commandLine, const std::string& text) {
  g_application_command_line_printerr(commandLine, "%s\n", text.c_str());
}

void onQuit(GSimpleAction*, GVariant*, gpointer application) {
  // The app ends as when its window closes or it is asked to end: the main loop returns and
  // the backend takes the window and the app's objects down in order.
  g_application_quit(G_APPLICATION(application));
}

// Ctrl+Q quits, as in every GNOME application.
void addQuitAction(GtkApplication* application) {
  GSimpleAction* quit = g_simple_action_new("quit", nullptr);
  g_signal_connect(quit, "activate", G_CALLBACK(onQuit), application);
  g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(quit));
  g_object_unref(quit);
  const char* const quitKeys[] = {"<Control>q", nullptr};
  gtk_application_set_accels_for_action(application, "app.quit", quitKeys);
}

}  // namespace

DesktopApplication::DesktopApplication(DesktopBackend& backend, Backend::Launch launch)
    : backend_(backend), launch_(std::move(launch)) {}

DesktopApplication::~DesktopApplication() {
  if (application_ != nullptr)
    g_object_unref(application_);
}

std::string DesktopApplication::applicationId() {
  const auto id = Bundle::main().infoString("CFBundleIdentifier");
  if (!id)
    return kDefaultApplicationId;
  if (!g_application_id_is_valid(id->c_str())) {
    std::cerr << "Warning: the bundle's CFBundleIdentifier \"" << *id
              << "\" is not a valid application identifier; using " << kDefaultApplicationId
              << '\n';
    return kDefaultApplicationId;
  }
  return *id;
}

int DesktopApplication::run(int argc, char** argv) {
  // The bundle names the application, and the bundle is an option: the identifier is set once
  // the options are read, before a running instance is looked for.
  application_ = gtk_application_new(nullptr, G_APPLICATION_HANDLES_COMMAND_LINE);
  g_signal_connect(application_, "command-line", G_CALLBACK(&DesktopApplication::onCommandLine),
                   this);
  const int status = runWithCommandLine(
      G_APPLICATION(application_), argc, argv,
      [](const char* name) -> std::optional<std::string> {
        const char* value = g_getenv(name);
        if (value == nullptr)
          return std::nullopt;
        return std::string(value);
      },
      [this](const CommandLineOptions& options) { return start(options); });
  return status != 0 ? status : firstStartStatus_;
}

int DesktopApplication::start(const CommandLineOptions& options) {
  startOptions_ = options;
  if (options.bundle)
    Bundle::setMainBundlePath(*options.bundle);
  const std::string id = applicationId();
  g_application_set_application_id(G_APPLICATION(application_), id.c_str());
  // The website data lasts, in the user's folders of this application, unless told otherwise.
  if (options.websiteDataFolder) {
    WebsiteDataSessions::setAppDataFolders(
        WebsiteDataSessions::foldersIn(*options.websiteDataFolder));
  } else if (options.ephemeral) {
    WebsiteDataSessions::setAppDataFolders(std::nullopt);
  } else {
    WebsiteDataSessions::setAppDataFolders(WebsiteDataSessions::userFolders(id));
  }
  return -1;
}

int DesktopApplication::onCommandLine(GApplication*, GApplicationCommandLine* commandLine,
                                      gpointer self) {
  return static_cast<DesktopApplication*>(self)->handle(commandLine);
}

int DesktopApplication::handle(GApplicationCommandLine* commandLine) {
  // A later start's bundle and settings are those the running app started with.
  if (!launched_)
    launchOnce();
  const int status =
      deliverRequests(commandLineRequests(commandLine), commandLine) ? 0 : kRefusedLinkStatus;
  backend_.presentMainWindow();
  if (!g_application_command_line_get_is_remote(commandLine))
    firstStartStatus_ = status;
  return status;
}

bool DesktopApplication::deliverRequests(const std::vector<CommandLineOptions::Request>& requests,
                                         GApplicationCommandLine* commandLine) {
  // Each request replaces the window's page, and each page has a web view with a web process
  // of its own: so of one start's requests only the last one that the app accepts is handed
  // over. The earlier ones could never be seen, and making their pages all at once would
  // start a web process for each.
  bool allAccepted = true;
  const CommandLineOptions::Request* last = nullptr;
  std::optional<URL> lastLink;
  for (const auto& request : requests) {
    if (request.kind != CommandLineOptions::Request::Kind::universalLink) {
      last = &request;
      lastLink.reset();
      continue;
    }
    UniversalLinkCheck check =
        checkUniversalLink(request.address, UIApplication::shared().associatedDomains());
    if (!check.accepted) {
      printError(commandLine, check.refusal);
      allAccepted = false;
      continue;
    }
    last = &request;
    lastLink = std::move(check.accepted);
  }
  if (last != nullptr)
    deliver(*last, lastLink);
  return allAccepted;
}

void DesktopApplication::launchOnce() {
  launched_ = true;
  // The push service's answers are settled before the app starts its client.
  auto& push = OneSignal::state();
  if (startOptions_.pushPlayerId)
    push.playerId = startOptions_.pushPlayerId;
  push.permissionAnswer = startOptions_.pushPermissionAccepted;
  launch_(std::nullopt);
  addQuitAction(application_);
  openMainWindow();
}

void DesktopApplication::openMainWindow() {
  GtkStartup::ensureInitialized();
  const std::string title = Bundle::main().infoString("CFBundleName").value_or("Intranet");
  const auto& key = UIApplication::shared().keyWindow();
  const CGRect frame = key ? key->frame() : backend_.screenBounds();
  backend_.setMainWindow(std::make_unique<MainWindow>(application_, title, frame));
}

void DesktopApplication::deliver(const CommandLineOptions::Request& request,
                                 const std::optional<URL>& link) {
  switch (request.kind) {
    case CommandLineOptions::Request::Kind::universalLink: {
      auto& application = UIApplication::shared();
      if (const auto delegate = application.delegate()) {
        delegate->applicationContinueUserActivity(
            application, NSUserActivity{NSUserActivity::browsingWebType, link}, [] {});
      }
      return;
    }
    case CommandLineOptions::Request::Kind::notificationOpened: {
      OSNotificationPayload payload;
      payload.additionalData = request.additionalData;
      OneSignal::deliverOpened(OSNotificationOpenedResult{OSNotification{payload}});
      return;
    }
  }
}

}  // namespace platform::desktop
