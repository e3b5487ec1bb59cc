/*
 * Builds a throwaway XDG data and configuration tree in which the default handler of each given
 * scheme is a small shell script that appends the address it was started with to that scheme's
 * log. The constructor only fixes the folder, and install() writes the script, one desktop entry
 * per scheme and the two mimeapps.list files, then points the environment at them. received()
 * reads a scheme's log back line by line, and the destructor removes the whole tree.
 */
#include "FakeSchemeHandlers.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace app_e2e {

namespace fs = std::filesystem;

FakeSchemeHandlers::FakeSchemeHandlers(std::vector<std::string> schemes)
    : schemes_(std::move(schemes)),
      folder_(fs::temp_directory_path() / ("app-e2e-handlers-" + std::to_string(getpid()))) {}

FakeSchemeHandlers::~FakeSchemeHandlers() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void FakeSchemeHandlers::install() {
  const fs::path data = folder_ / "data";
  const fs::path config = folder_ / "config";
  const fs::path applications = data / "applications";
  fs::create_directories(applications);
  fs::create_directories(config);

  const fs::path logger = folder_ / "log-address";
  // The script takes the log's path as $1 and the address as $2, and each start adds exactly one
  // line to that log.
  std::ofstream(logger) << "#!/bin/sh\nprintf '%s\\n' \"$2\" >> \"$1\"\n";
  // Setting owner_all replaces the file's permissions and makes the script executable.
  fs::permissions(logger, fs::perms::owner_all);

  std::string defaults = "[Default Applications]\n";
  for (const auto& scheme : schemes_) {
    const std::string desktopFile = "fake-" + scheme + ".desktop";
    std::ofstream(applications / desktopFile)
        << "[Desktop Entry]\nType=Application\nName=Fake " << scheme << " handler\n"
        << "Exec=" << logger.string() << ' ' << logOf(scheme).string() << " %u\n"
        << "MimeType=x-scheme-handler/" << scheme << ";\nNoDisplay=true\n";
    defaults += "x-scheme-handler/" + scheme + "=" + desktopFile + "\n";
  }
  // GIO looks for the defaults in the configuration folder first, and in the data folder's
  // applications for older setups; both say the same.
  std::ofstream(applications / "mimeapps.list") << defaults;
  std::ofstream(config / "mimeapps.list") << defaults;

  // The third argument 1 replaces any value the test's environment had already set.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

std::vector<std::string> FakeSchemeHandlers::received(const std::string& scheme) const {
  std::vector<std::string> addresses;
  std::ifstream log(logOf(scheme));
  // A scheme whose handler never ran has no log, so the stream fails at once and the result is
  // empty.
  for (std::string line; std::getline(log, line);)
    addresses.push_back(line);
  return addresses;
}

fs::path FakeSchemeHandlers::logOf(const std::string& scheme) const {
  return folder_ / (scheme + ".log");
}

}  // namespace app_e2e
