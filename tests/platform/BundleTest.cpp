/*
 * Checks how the main bundle reads its Info.json settings, and how bundle readers behave when a
 * file is replaced by something that is not a small regular file. Each test makes a TestBundle,
 * whose constructor points the main bundle at a fresh temporary folder, so the settings come from
 * that folder on first use. The parameterized suites put a special file from FileKinds where a
 * bundle file belongs. They then expect an empty or failed result and an error that begins with
 * the file's path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/http/HTTPClient.h"
#include "platform/services/CrashReporter.h"
#include "platform/uikit/UIStoryboard.h"
#include "support/FileKinds.h"
#include "support/TestBundle.h"

namespace {

using platform::Bundle;
using testing_support::SpecialFile;

TEST(BundleTest, InfoSettingsAreReadOncePerBundlePath) {
  const testing_support::TestBundle bundle;
  bundle.write("Info.json", R"({"CFBundleName":"First"})");
  // The first dictionary is kept so the test can show later that the same parsed settings are
  // handed out again.
  const auto first = Bundle::main().infoDictionary();
  EXPECT_EQ(Bundle::main().infoString("CFBundleName"), "First");

  // Changes to the file after the first use are not seen: the settings were read once.
  bundle.write("Info.json", R"({"CFBundleName":"Second"})");
  EXPECT_EQ(Bundle::main().infoString("CFBundleName"), "First");
  // This compares the handles that infoDictionary returns, so it checks that the same dictionary
  // comes back, not only equal contents.
  EXPECT_EQ(Bundle::main().infoDictionary(), first);

  // Pointing the bundle somewhere, even at the same folder, reads them anew.
  Bundle::setMainBundlePath(bundle.path());
  EXPECT_EQ(Bundle::main().infoString("CFBundleName"), "Second");
  // The dictionary handed out before the re-read keeps its old contents, so holders of it are
  // unaffected by the new read.
  EXPECT_EQ(first->at("CFBundleName"), "First");

  // A second TestBundle repoints the main bundle at an empty folder: a missing Info.json gives an
  // empty object and no read error, unlike the refused kinds below.
  const testing_support::TestBundle empty;
  EXPECT_EQ(*Bundle::main().infoDictionary(), nlohmann::json::object());
  EXPECT_EQ(Bundle::main().infoString("CFBundleName"), std::nullopt);
  EXPECT_EQ(Bundle::main().infoReadError(), std::nullopt);
}

class RefusedInfoTest : public testing::TestWithParam<SpecialFile> {};

TEST_P(RefusedInfoTest, GivesEmptySettingsAndUnknownUserAgentValues) {
  const testing_support::TestBundle bundle;
  testing_support::makeSpecialFile(bundle.path() / "Info.json", GetParam());

  EXPECT_EQ(*Bundle::main().infoDictionary(), nlohmann::json::object());
  const auto error = Bundle::main().infoReadError();
  ASSERT_TRUE(error.has_value());
  // rfind with start position 0 checks that the error begins with the path followed by ": ".
  EXPECT_EQ(error->rfind((bundle.path() / "Info.json").string() + ": ", 0), 0u) << *error;
  // Without settings, every field of the User-Agent falls back to Unknown.
  const auto headers = platform::makeDefaultHTTPHeaders({"en"});
  EXPECT_EQ(headers.at("User-Agent").rfind("Unknown/Unknown (Unknown; build:Unknown;", 0), 0u)
      << headers.at("User-Agent");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedInfoTest,
                         testing::Values(SpecialFile::namedPipe, SpecialFile::linkToDevZero,
                                         SpecialFile::directory, SpecialFile::oversized),
                         [](const testing::TestParamInfo<SpecialFile>& info) {
                           // The suffix of each case name comes from nameOf, as in
                           // Kinds/RefusedInfoTest.GivesEmptySettingsAndUnknownUserAgentValues/NamedPipe.
                           return testing_support::nameOf(info.param);
                         });

// Each reader of a bundle file goes on without it and says which file it could not read.
struct ReaderCase {
  const char* name;
  const char* file;
  std::function<bool()> read;  // whether the reader got what it needs
  const char* message;
};

// Without this printer, gtest would show the case, with its std::function member, as raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedResourceTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(RefusedResourceTest, ReaderGoesOnWithoutTheFileAndSaysWhy) {
  const auto& c = GetParam();
  const testing_support::TestBundle bundle;
  bundle.copyProjectResources();
  // The copied file is removed first because mkfifo does not replace an existing path. The other
  // copied resources stay, so only the replaced file can make the reader fail.
  std::filesystem::remove(bundle.path() / c.file);
  testing_support::makeSpecialFile(bundle.path() / c.file, SpecialFile::namedPipe);

  // The readers report on standard error, which is captured here and searched for the message, the
  // path and the reason.
  testing::internal::CaptureStderr();
  const bool succeeded = c.read();
  const std::string errors = testing::internal::GetCapturedStderr();
  // Both services are reset after the read so that their state does not reach later tests in this
  // process.
  platform::CrashReporter::reset();
  platform::AnalyticsClient::reset();

  EXPECT_FALSE(succeeded);
  EXPECT_NE(errors.find(std::string(c.message) + (bundle.path() / c.file).string() +
                        ": not a regular file\n"),
            std::string::npos)
      << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Readers, RefusedResourceTest,
    testing::Values(ReaderCase{"CrashReporter", "Info.json",
                               [] { return platform::CrashReporter::startWithKits({}); },
                               "Could not read the info settings: "},
                    ReaderCase{"Analytics", "Analytics-Info.json",
                               [] { return platform::AnalyticsClient::configure(); },
                               "Could not read the analytics settings: "},
                    ReaderCase{"Storyboard", "Main.storyboard.json",
                               [] {
                                 // The storyboard reader signals failure with a null result, which
                                 // becomes false here.
                                 return platform::UIStoryboard::storyboardWithName("Main") !=
                                        nullptr;
                               },
                               "Could not read the storyboard named 'Main': "}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

}  // namespace
