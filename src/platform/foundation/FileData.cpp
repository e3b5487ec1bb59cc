#include "platform/foundation/FileData.h"

#include <cstdio>
#include <memory>

namespace platform {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return std::nullopt;
  std::string data;
  char buffer[8192];
  while (const size_t count = std::fread(buffer, 1, sizeof buffer, file.get())) {
    data.append(buffer, count);
  }
  // Reading a folder fails here with EISDIR.
  if (std::ferror(file.get())) return std::nullopt;
  return data;
}

}  // namespace platform
