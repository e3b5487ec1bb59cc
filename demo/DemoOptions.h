#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace demo {

// How the demo site was asked to run.
struct DemoOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 8917;
  // Empty when no folder was named; the site folder is then looked up next to the program.
  std::filesystem::path siteDir;
  bool quiet = false;
};

// The result of reading the command line: either options to run with, or a message for the
// user and the exit code to leave with.
struct ParsedOptions {
  std::optional<DemoOptions> options;
  std::string message;
  int exitCode = 0;
};

ParsedOptions parseOptions(int argc, char** argv);

// True for the names this server may listen on: "localhost", 127.0.0.0/8 and ::1 (also written
// as "[::1]"). The site is for this machine only, so nothing else is accepted.
bool isLoopbackHost(const std::string& host);

// The host with IPv6 brackets taken off, as the socket layer wants it.
std::string bareHost(const std::string& host);

}  // namespace demo
