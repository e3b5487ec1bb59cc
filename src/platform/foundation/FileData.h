#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The whole content of a file, or nothing when it cannot be opened or read (a folder, a
// file without read permission, an I/O error).
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace platform
