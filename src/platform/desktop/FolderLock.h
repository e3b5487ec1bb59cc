#pragma once

#include <filesystem>
#include <string>

namespace platform::desktop {

// An advisory lock on a folder, held by this process while the object lives: a lock file in
// the folder with flock(2) on it. The system lets the lock go when the process ends, however
// it ends, so a crash never leaves the folder locked.
class FolderLock {
 public:
  enum class State {
    // This process holds the lock.
    held,
    // Another process (or another lock of this one) holds it.
    heldElsewhere,
    // The folder or its lock file cannot be made; error() says why.
    unavailable,
  };

  // Makes the folder when it is missing and tries to take its lock without waiting.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  const std::string& error() const { return error_; }

 private:
  int descriptor_ = -1;
  State state_ = State::unavailable;
  std::string error_;
};

}  // namespace platform::desktop
