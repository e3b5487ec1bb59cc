/*
 * Checks readWholeFile, which gives either a file's whole contents or an error that begins with
 * the path. The refused cases cover each special file from FileKinds and a path with no file. The
 * positive test covers arbitrary bytes, an empty file, a link to a regular file and a file exactly
 * kMaximumFileDataSize long.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/foundation/FileData.h"
#include "support/FileKinds.h"
#include "support/TestBundle.h"

namespace {

using platform::kMaximumFileDataSize;
using platform::readWholeFile;
using testing_support::SpecialFile;

struct RefusedCase {
  const char* name;
  std::optional<SpecialFile> kind;  // absent: no file at all
  const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedFileTest : public testing::TestWithParam<RefusedCase> {};

// A pipe without a writer would block a plain read for ever and /dev/zero never ends; both
// must come back at once (a hang fails through the test's time limit).
TEST_P(RefusedFileTest, GivesNoContentsAndSaysWhy) {
  const auto& c = GetParam();
  const testing_support::TestBundle folder;
  const auto path = folder.path() / "Config.json";
  // In the missing case nothing is made, so Config.json does not exist in the fresh folder.
  if (c.kind)
    testing_support::makeSpecialFile(path, *c.kind);

  const auto file = readWholeFile(path);

  EXPECT_FALSE(file.contents.has_value());
  // The error must begin with the path and ": "; the reason may appear anywhere after it.
  EXPECT_EQ(file.error.rfind(path.string() + ": ", 0), 0u) << file.error;
  EXPECT_NE(file.error.find(c.reason), std::string::npos) << file.error;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedFileTest,
    testing::Values(RefusedCase{"NamedPipe", SpecialFile::namedPipe, "not a regular file"},
                    RefusedCase{"LinkToDevZero", SpecialFile::linkToDevZero, "not a regular file"},
                    RefusedCase{"Directory", SpecialFile::directory, "not a regular file"},
                    RefusedCase{"Oversized", SpecialFile::oversized, "larger than the 16 MiB"},
                    RefusedCase{"Missing", std::nullopt, "No such file or directory"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(FileDataTest, ReadsRegularFilesUpToTheLimitWhole) {
  const testing_support::TestBundle folder;
  // The text holds a JSON-escaped NUL, a newline and a byte 0xFF that is not valid UTF-8, so the
  // read must keep the bytes exactly.
  const std::string text = "{\"a\":\"\\u0000\"}\n\xff";
  folder.write("small.json", text);
  const auto small = readWholeFile(folder.path() / "small.json");
  EXPECT_EQ(small.contents, text);
  // A successful read leaves the error empty.
  EXPECT_EQ(small.error, "");

  folder.write("empty.json", "");
  // An empty file gives empty contents, not an absent value.
  EXPECT_EQ(readWholeFile(folder.path() / "empty.json").contents, "");

  // A link to a regular file is read like the file.
  std::filesystem::create_symlink(folder.path() / "small.json", folder.path() / "link.json");
  EXPECT_EQ(readWholeFile(folder.path() / "link.json").contents, text);

  const auto full = folder.path() / "full.json";
  // resize_file grows the empty file to exactly the limit, which must still be accepted; the
  // Oversized kind is one byte larger and is refused.
  std::ofstream(full, std::ios::binary).close();
  std::filesystem::resize_file(full, kMaximumFileDataSize);
  const auto atLimit = readWholeFile(full);
  ASSERT_TRUE(atLimit.contents.has_value()) << atLimit.error;
  EXPECT_EQ(atLimit.contents->size(), kMaximumFileDataSize);
}

}  // namespace
