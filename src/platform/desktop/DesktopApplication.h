#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/Backend.h"
#include "platform/desktop/CommandLine.h"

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

  // Runs until the app's window closes; the exit status.
  int run(int argc, char** argv);

  // The application identifier: the bundle's CFBundleIdentifier when it is a valid one.
  static std::string applicationId();

 private:
  static int onCommandLine(GApplication* application, GApplicationCommandLine* commandLine,
                           gpointer self);
  int handle(GApplicationCommandLine* commandLine);
  void launchOnce(const CommandLineOptions& options);
  void openMainWindow();
  void deliver(const CommandLineOptions::Request& request, GApplicationCommandLine* commandLine);

  DesktopBackend& backend_;
  Backend::Launch launch_;
  GtkApplication* application_ = nullptr;
  bool launched_ = false;
};

}  // namespace platform::desktop
