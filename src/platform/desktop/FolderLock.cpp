#include "platform/desktop/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform::desktop {

namespace {

constexpr const char* kLockFileName = "instance.lock";

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    error_ = "cannot make " + folder.string() + ": " + error.message();
    return;
  }
  const std::string file = (folder / kLockFileName).string();
  descriptor_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor_ < 0) {
    error_ = "cannot open " + file + ": " + std::strerror(errno);
    return;
  }
  if (flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::held;
    return;
  }
  if (errno == EWOULDBLOCK) {
    state_ = State::heldElsewhere;
  } else {
    // A file system without locks: the lock cannot guard the folder, but it would not stop
    // anyone else either, and the stores there keep their own locking.
    state_ = State::held;
  }
}

FolderLock::~FolderLock() {
  if (descriptor_ >= 0)
    close(descriptor_);
}

}  // namespace platform::desktop
