#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/desktop/CommandLine.h"
#include "platform/foundation/URL.h"

namespace platform::desktop {

class DesktopBackend;

// The single-instance GTK application. The first start launches the app and opens its
// window; a later start hands its command line (universal links, opened notifications) to
// the running instance over D-Bus and ends. Without a session bus every start is a first
// start.
class DesktopApplication {
 public:
  DesktopApplication(DesktopBackend& backend, Backend::Launch launch);
  ~DesktopApplication();
  DesktopApplication(const DesktopApplication&) = delete;
  DesktopApplication& operator=(const DesktopApplication&) = delete;

  // Runs until the app's window closes; the exit status. A start with an address that is not
  // the app's ends with kRefusedLinkStatus: a second start at once, the first start when the
  // app ends. A start whose command line is refused ends at once with kCommandLineUsageStatus.
  int run(int argc, char** argv);

  static constexpr int kRefusedLinkStatus = 1;

  // The application identifier: the bundle's CFBundleIdentifier when it is a valid one.
  static std::string applicationId();

 private:
  static int onCommandLine(GApplication* application, GApplicationCommandLine* commandLine,
                           gpointer self);
  // Settles what this process's own command line asks for before the running app is looked
  // for: -1 to go on.
  int start(const CommandLineOptions& options);
  int handle(GApplicationCommandLine* commandLine);
  void launchOnce();
  void openMainWindow();
  // Hands the start's last request that the app accepts to the app; false when a universal
  // link among them was refused.
  bool deliverRequests(const std::vector<CommandLineOptions::Request>& requests,
                       GApplicationCommandLine* commandLine);
  // The link is the checked address of a universal link.
  static void deliver(const CommandLineOptions::Request& request, const std::optional<URL>& link);

  DesktopBackend& backend_;
  Backend::Launch launch_;
  GtkApplication* application_ = nullptr;
  // This process's own command line; the app launches with it when this is the first start.
  CommandLineOptions startOptions_;
  bool launched_ = false;
  // The first start's own status: GLib reports success for a start that ran the app.
  int firstStartStatus_ = 0;
};

}  // namespace platform::desktop
