#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::desktop {

// What a start of the program asks for, besides running the app.
struct CommandLineOptions {
  // Something to hand to the running app, in the order given.
  struct Request {
    enum class Kind { universalLink, notificationOpened };
    Kind kind;
    // The address of a universal link.
    std::string address;
    // The additional data of an opened notification.
    nlohmann::json additionalData;
  };

  std::optional<std::filesystem::path> bundle;
  // Where the web views keep their cookies, storage and cache; by default the user's own
  // data and cache folders.
  std::optional<std::filesystem::path> websiteDataFolder;
  // Whether the web views keep nothing beyond this run.
  bool ephemeral = false;
  std::optional<std::string> pushPlayerId;
  // Whether the user accepts the push permission prompt.
  bool pushPermissionAccepted = true;
  std::vector<Request> requests;
};

// Answers for the settings that have an environment variable of their own.
using CommandLineEnvironment = std::function<std::optional<std::string>(const char* name)>;
// Called in a start's own process with its options, before the running app is looked for:
// the start's exit status, or -1 to go on.
using CommandLineStart = std::function<int(const CommandLineOptions& options)>;

// The exit status of a start whose command line is refused.
constexpr int kCommandLineUsageStatus = 2;

// Runs the application (not yet run) on the program's command line, argv[0] first; the exit
// status. The application's option parser reads the options in each start's own process and
// writes the help; a refused command line is reported on standard error, after the program's
// name, and ends the start with kCommandLineUsageStatus. The variables INTRANET_PUSH_PLAYER_ID
// and INTRANET_PUSH_PERMISSION set what their options set; an option given wins.
int runWithCommandLine(GApplication* application, int argc, char** argv,
                       const CommandLineEnvironment& environment, const CommandLineStart& start);

// The requests of a start, in the order given, as its command line hands them to the running
// app.
std::vector<CommandLineOptions::Request> commandLineRequests(GApplicationCommandLine* commandLine);

}  // namespace platform::desktop
