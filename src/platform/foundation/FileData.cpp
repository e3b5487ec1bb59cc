#include "platform/foundation/FileData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~FileDescriptor() {
    if (descriptor_ >= 0)
      ::close(descriptor_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

FileData failure(const std::filesystem::path& path, std::string_view reason) {
  return {std::nullopt, path.string() + ": " + std::string(reason)};
}

// Why a file with this status is not read, or nothing when it may be.
std::optional<std::string> refusal(const struct stat& status) {
  if (!S_ISREG(status.st_mode))
    return "not a regular file";
  if (static_cast<std::uintmax_t>(status.st_size) > kMaximumFileDataSize)
    return "larger than the " + std::to_string(kMaximumFileDataSize / 1024 / 1024) +
           " MiB a bundle file may hold";
  return std::nullopt;
}

}  // namespace

FileData readWholeFile(const std::filesystem::path& path) {
  // A folder, pipe or device is refused before it is opened, as opening some devices has
  // effects of its own; the check after opening covers a file swapped in between.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0)
    return failure(path, std::strerror(errno));
  if (const auto reason = refusal(status))
    return failure(path, *reason);

  // Without O_NONBLOCK, opening a named pipe waits until a writer appears.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0)
    return failure(path, std::strerror(errno));
  if (::fstat(file.get(), &status) != 0)
    return failure(path, std::strerror(errno));
  if (const auto reason = refusal(status))
    return failure(path, *reason);

  // The file may grow while it is read, so the cap holds for the bytes read, too.
  std::string data;
  data.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[8192];
  while (true) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR)
        continue;
      return failure(path, std::strerror(errno));
    }
    if (count == 0)
      break;
    if (data.size() + static_cast<std::size_t>(count) > kMaximumFileDataSize)
      return failure(path, "grew past the size a bundle file may hold while it was read");
    data.append(buffer, static_cast<std::size_t>(count));
  }
  return {std::move(data), {}};
}

}  // namespace platform
