#include "platform/desktop/DesktopBackend.h"

#include <glib-unix.h>

#include <clocale>
#include <csignal>
#include <cstdlib>

#include "platform/desktop/CookieReading.h"
#include "platform/desktop/DesktopApplication.h"
#include "platform/desktop/DesktopWebEngine.h"
#include "platform/desktop/GtkStartup.h"
#include "platform/desktop/MainWindow.h"
#include "platform/desktop/Presentations.h"
#include "platform/desktop/SystemServices.h"
#include "platform/desktop/WebsiteDataSessions.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"

namespace platform {

std::unique_ptr<Backend> makeBackend() {
  return std::make_unique<desktop::DesktopBackend>();
}

namespace desktop {

DesktopBackend::DesktopBackend() : presentations_(std::make_unique<Presentations>()) {}

DesktopBackend::~DesktopBackend() = default;

DesktopBackend& DesktopBackend::instance() {
  return dynamic_cast<DesktopBackend&>(Backend::current());
}

std::shared_ptr<WebEngine> DesktopBackend::makeWebEngineImpl(
    const WKWebViewConfiguration& configuration) {
  GtkStartup::ensureInitialized();
  auto engine = DesktopWebEngine::make(configuration, WebsiteDataSessions::app());
  // A web view that had no engine shows its page from now on.
  viewHierarchyDidChange();
  return engine;
}

void DesktopBackend::getAllCookiesImpl(std::function<void(std::vector<HTTPCookie>)> completion) {
  readAllCookies(WebsiteDataSessions::app(), std::move(completion));
}

bool DesktopBackend::canOpenURLImpl(const URL& url) {
  return SystemServices::canOpenURL(url);
}

void DesktopBackend::openURLImpl(const URL& url) {
  SystemServices::openURL(url);
}

std::optional<uint32_t> DesktopBackend::reachabilityFlagsImpl(const sockaddr_in& /*address*/) {
  return SystemServices::reachabilityFlags();
}

void DesktopBackend::networkActivityIndicatorDidChangeImpl(bool visible) {
  networkActivityVisible_ = visible;
  if (mainWindow_)
    mainWindow_->setNetworkActivityVisible(visible);
}

void DesktopBackend::viewHierarchyDidChangeImpl() {
  if (mainWindow_)
    mainWindow_->scheduleRender();
}

void DesktopBackend::didPresentImpl(UIViewController& /*presenter*/, UIViewController& presented,
                                    bool /*animated*/) {
  presentations_->present(presented);
}

void DesktopBackend::didDismissImpl(UIViewController& presented) {
  presentations_->dismiss(presented);
}

void DesktopBackend::setMainWindow(std::unique_ptr<MainWindow> window) {
  if (!window) {
    presentations_->setParentWindow(nullptr);
    mainWindow_.reset();
    return;
  }
  mainWindow_ = std::move(window);
  mainWindow_->setNetworkActivityVisible(networkActivityVisible_);
  mainWindow_->renderNow();
  presentations_->setParentWindow(mainWindow_->window());
  presentMainWindow();
}

void DesktopBackend::presentMainWindow() {
  if (!mainWindow_ || mainWindow_->window() == nullptr)
    return;
  gtk_window_present(mainWindow_->window());
  presentations_->raise();
}

void DesktopBackend::runApplicationImpl(int argc, char** argv, const Launch& launch) {
  // GLib's option parser writes its help and messages in the user's language and character
  // set, as GTK does once it starts.
  std::setlocale(LC_ALL, "");
  // A request to end (a logout, `kill`) quits the app as closing its window does, so that it
  // ends in order below instead of dying.
  const guint terminationSource = g_unix_signal_add(
      SIGTERM,
      [](gpointer) -> gboolean {
        if (GApplication* application = g_application_get_default())
          g_application_quit(application);
        return G_SOURCE_CONTINUE;
      },
      nullptr);
  int status = 0;
  {
    DesktopApplication application(*this, launch);
    status = application.run(argc, argv);
  }
  g_source_remove(terminationSource);
  setMainWindow(nullptr);
  // The app's objects and their web views go while WebKit still runs, then the session, so
  // that the network process closes the website data stores before the program ends.
  UIApplication::shared().reset();
  WebsiteDataSessions::endApp();
  if (status != 0)
    std::exit(status);
}

}  // namespace desktop

}  // namespace platform
