#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The most a bundle file may hold. Bundle files are settings and scene descriptions of a few
// kilobytes; the cap keeps a huge file put in their place from taking all memory or holding
// up the launch while it is read.
inline constexpr std::uintmax_t kMaximumFileDataSize = std::uintmax_t{16} * 1024 * 1024;

// The content of a file, or why it could not be had.
struct FileData {
  std::optional<std::string> contents;
  // When there are no contents: the file's path and the reason, fit for a log line.
  std::string error;
};

// The whole content of a regular file of at most kMaximumFileDataSize bytes. Anything else (a
// folder, a named pipe, a device, a larger file, a file without read permission, an I/O error)
// gives no contents and a reason. It never waits for a writer or reads without end.
FileData readWholeFile(const std::filesystem::path& path);

}  // namespace platform
