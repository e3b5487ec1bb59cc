#pragma once

#include <filesystem>

namespace testing_support {

// Things that can stand where a bundle expects a small regular file.
enum class SpecialFile {
  namedPipe,      // a FIFO that no one writes to
  linkToDevZero,  // a symbolic link to the endless /dev/zero
  directory,
  oversized,  // a sparse regular file one byte past the read limit
};

// The kind's name as a test case name ("NamedPipe").
const char* nameOf(SpecialFile kind);

// Puts the given kind of file at path; throws when the system refuses.
void makeSpecialFile(const std::filesystem::path& path, SpecialFile kind);

}  // namespace testing_support
