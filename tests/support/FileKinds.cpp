/*
 * Makes the special files that tests put where a small regular file is expected, and names each
 * kind for parameterized test names.
 */
#include "support/FileKinds.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "platform/foundation/FileData.h"

namespace testing_support {

const char* nameOf(SpecialFile kind) {
  switch (kind) {
    case SpecialFile::namedPipe:
      return "NamedPipe";
    case SpecialFile::linkToDevZero:
      return "LinkToDevZero";
    case SpecialFile::directory:
      return "Directory";
    case SpecialFile::oversized:
      return "Oversized";
  }
  // This line runs only for a value outside the enumeration, since every listed kind returns
  // inside the switch.
  return "Unknown";
}

void makeSpecialFile(const std::filesystem::path& path, SpecialFile kind) {
  switch (kind) {
    case SpecialFile::namedPipe:
      // 0600 gives only the owner access; nothing ever opens the pipe for writing, so a plain read
      // from it would block.
      if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::system_error(errno, std::generic_category(), "mkfifo " + path.string());
      return;
    case SpecialFile::linkToDevZero:
      std::filesystem::create_symlink("/dev/zero", path);
      return;
    case SpecialFile::directory:
      std::filesystem::create_directory(path);
      return;
    case SpecialFile::oversized:
      std::ofstream(path, std::ios::binary).close();
      // resize_file grows the empty file to one byte past the read limit without writing that
      // data.
      std::filesystem::resize_file(path, platform::kMaximumFileDataSize + 1);
      return;
  }
}

}  // namespace testing_support
