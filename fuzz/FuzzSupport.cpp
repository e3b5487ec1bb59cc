/*
 * Shared set-up for the fuzz targets. It makes one temporary folder on first use and removes it at
 * exit, and it can make that folder the main bundle, optionally filled with the project's
 * resources. It also drops standard output and stops the run when a property fails.
 */
#include "FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/foundation/Bundle.h"

namespace fuzz_support {

namespace {

std::filesystem::path makeFolder() {
  // mkdtemp replaces the trailing XXXXXX in place, so the buffer then holds the created folder's
  // name; without a folder no target can run, so failure aborts.
  std::string pattern = (std::filesystem::temp_directory_path() / "intranet-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

}  // namespace

const std::filesystem::path& temporaryFolder() {
  // Never destroyed, so that the removal at exit still knows the folder.
  static const auto* folder = [] {
    const auto* made = new std::filesystem::path(makeFolder());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(temporaryFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}

const std::filesystem::path& makeTemporaryBundle(bool withProjectResources) {
  const auto& folder = temporaryFolder();
  if (withProjectResources) {
    // With overwrite_existing, a second call copies over files already present instead of failing.
    std::filesystem::copy(std::filesystem::path(INTRANET_SOURCE_DIR) / "resources", folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  platform::Bundle::setMainBundlePath(folder);
  return folder;
}

void silenceStandardOutput() {
  // Flushing first writes anything still buffered to the old standard output before descriptor 1
  // is redirected.
  std::fflush(stdout);
  const int null = open("/dev/null", O_WRONLY);
  if (null < 0) {
    std::perror("open /dev/null");
    std::abort();
  }
  // Descriptor 1 now refers to /dev/null and keeps it open, so the extra descriptor can be closed.
  dup2(null, STDOUT_FILENO);
  close(null);
}

void require(bool condition, std::string_view what) {
  if (condition)
    return;
  // The view need not end in NUL, so %.*s prints exactly its size bytes.
  std::fprintf(stderr, "fuzz property violated: %.*s\n", static_cast<int>(what.size()),
               what.data());
  std::abort();
}

}  // namespace fuzz_support
