#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace demo {

// Where the pages are: the folder named on the command line, else the "site" folder that the
// build copies next to the program, else the one in the source tree. Gives nothing, with the
// reason in `problem`, when the chosen folder has no index.html.
std::optional<std::filesystem::path> findSiteFolder(const std::filesystem::path& requested,
                                                    const char* argv0, std::string& problem);

}  // namespace demo
