#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

  bool help = false;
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

struct CommandLineParse {
  std::optional<CommandLineOptions> options;
  // Why the command line was refused, when it was.
  std::string error;
};

// Reads the arguments after the program name. The environment answers for settings that
// have a variable of their own (INTRANET_PUSH_PLAYER_ID, INTRANET_PUSH_PERMISSION); an
// option given on the command line wins over its variable.
CommandLineParse parseCommandLine(
    const std::vector<std::string>& arguments,
    const std::function<std::optional<std::string>(const char* name)>& environment);

std::string commandLineUsage(std::string_view program);

}  // namespace platform::desktop
