/*
 * Checks how ASConfigService reads Config.json from a temporary test bundle into a base address, a
 * push flag and a home host, and what it prints when it cannot. The table of cases pins the
 * reading rules. A file that exists but cannot be read or parsed prints one error line, while a
 * missing file or a JSON array prints nothing. A single non-string value discards every key. Two
 * tests on the process-wide shared instance rerun themselves in a fresh process, because that
 * instance reads its file only once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "configuration/ASConfigService.h"
#include "support/FileKinds.h"
#include "support/FreshProcess.h"
#include "support/TestBundle.h"

namespace {

// Printed once when the file exists but cannot be read, is not JSON, or holds a lone string or
// number; an array prints nothing.
constexpr const char* kMessage = "\"ASConfigService :: readConfigFile :: dictionary error\"\n";

struct ConfigCase {
  const char* name;
  std::optional<std::string> file;  // absent: no Config.json at all
  // When true, a directory is made in the file's place, so a Config.json exists but cannot be
  // read; file is then not used.
  bool asDirectory;
  std::optional<std::string> baseURL;
  bool pushNotificationsEnabled;
  std::optional<std::string> homeHost;
  // The exact text the constructor must print.
  std::string output;
};

void PrintTo(const ConfigCase& c, std::ostream* os) {
  *os << c.name;
}

class ConfigFileTest : public testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFileTest, ReadsTheFileIntoTheConfiguration) {
  const ConfigCase& c = GetParam();
  testing_support::TestBundle bundle;
  if (c.asDirectory) {
    std::filesystem::create_directory(bundle.path() / "Config.json");
  } else if (c.file) {
    bundle.write("Config.json", *c.file);
  }

  // The capture wraps only the constructor, because the file is read and any error printed there.
  testing::internal::CaptureStdout();
  ASConfigService service;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);

  const auto baseURL = service.baseURL();
  // Compared as text so that an absent URL matches an absent expectation and a present one is
  // checked by its absolute string.
  EXPECT_EQ(baseURL ? std::optional(baseURL->absoluteString()) : std::nullopt, c.baseURL);
  // Every case expects a value here: true only in AllThreeKeys, where the value is the string
  // "true", and false otherwise.
  EXPECT_EQ(service.pushNotificationsEnabled(), std::optional(c.pushNotificationsEnabled));
  EXPECT_EQ(service.baseUrlHomeHost(), c.homeHost);
}

// All three known keys as strings; the push flag is the text "true", not a JSON boolean.
const std::string kFull =
    R"({"base_url":"https://site.example.org/home","push_notifications_enabled":"true",)"
    R"("base_url_home_host":"site.example.org"})";

// Keys match case-sensitively, and the host is kept as written, blanks included, with JSON escapes
// resolved. An empty base_url, or one with a blank, gives no URL but keeps the other keys. Any
// non-string value empties the whole configuration.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ConfigFileTest,
    testing::Values(
        ConfigCase{"MissingFile", std::nullopt, false, std::nullopt, false, std::nullopt, ""},
        ConfigCase{"Unreadable", std::nullopt, true, std::nullopt, false, std::nullopt, kMessage},
        ConfigCase{"EmptyFile", "", false, std::nullopt, false, std::nullopt, kMessage},
        ConfigCase{"InvalidJson", "{\"base_url\": ", false, std::nullopt, false, std::nullopt,
                   kMessage},
        ConfigCase{"LoneString", "\"https://a.example\"", false, std::nullopt, false, std::nullopt,
                   kMessage},
        ConfigCase{"LoneNumber", "42", false, std::nullopt, false, std::nullopt, kMessage},
        ConfigCase{"TopLevelArray", "[]", false, std::nullopt, false, std::nullopt, ""},
        ConfigCase{"AllThreeKeys", kFull, false, "https://site.example.org/home", true,
                   "site.example.org", ""},
        ConfigCase{"OneNonStringValueDropsEverything",
                   R"({"base_url":"https://a.example","base_url_home_host":"a","x":1})", false,
                   std::nullopt, false, std::nullopt, ""},
        ConfigCase{"PushAsJsonTrueDropsEverything",
                   R"({"base_url":"https://a.example","push_notifications_enabled":true})", false,
                   std::nullopt, false, std::nullopt, ""},
        ConfigCase{"PushUpperCase", R"({"push_notifications_enabled":"TRUE"})", false, std::nullopt,
                   false, std::nullopt, ""},
        ConfigCase{"PushWithBlank", R"({"push_notifications_enabled":" true"})", false,
                   std::nullopt, false, std::nullopt, ""},
        ConfigCase{"BaseUrlEmpty", R"({"base_url":"","base_url_home_host":"h"})", false,
                   std::nullopt, false, "h", ""},
        ConfigCase{"BaseUrlWithBlank", R"({"base_url":"https://a.example/x y"})", false,
                   std::nullopt, false, std::nullopt, ""},
        ConfigCase{"HomeHostKeepsBlanks", R"({"base_url_home_host":"  site.example  "})", false,
                   std::nullopt, false, "  site.example  ", ""},
        ConfigCase{"OnlyUnknownKeys", R"({"colour":"blue","Base_URL":"https://a.example"})", false,
                   std::nullopt, false, std::nullopt, ""},
        ConfigCase{"EscapesResolved", R"({"base_url_home_host":"a\u0041\"b"})", false, std::nullopt,
                   false, "aA\"b", ""}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

// What stands in the place of Config.json and is no small regular file is unreadable; reading
// it must neither wait for a writer nor go on without end.
class SpecialConfigFileTest : public testing::TestWithParam<testing_support::SpecialFile> {};

TEST_P(SpecialConfigFileTest, IsReportedAsUnreadable) {
  testing_support::TestBundle bundle;
  // Put in place before the service is built, since the constructor is what reads the file.
  testing_support::makeSpecialFile(bundle.path() / "Config.json", GetParam());

  testing::internal::CaptureStdout();
  ASConfigService service;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kMessage);
  EXPECT_FALSE(service.baseURL().has_value());
  EXPECT_EQ(service.pushNotificationsEnabled(), std::optional(false));
  EXPECT_EQ(service.baseUrlHomeHost(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialConfigFileTest,
                         testing::Values(testing_support::SpecialFile::namedPipe,
                                         testing_support::SpecialFile::linkToDevZero,
                                         testing_support::SpecialFile::oversized),
                         [](const testing::TestParamInfo<testing_support::SpecialFile>& info) {
                           return testing_support::nameOf(info.param);
                         });

TEST(ConfigServiceTest, WrittenBaseUrlIsSeenByEveryHolderAndMayBeAbsent) {
  // The shared service is read once per process, so this test needs a process of its own.
  if (!testing_support::inFreshProcess()) {
    // The outer run only reports whether the same test passed in its own child process.
    EXPECT_TRUE(testing_support::passesInFreshProcess());
    return;
  }
  testing_support::TestBundle bundle;
  bundle.write("Config.json", kFull);
  const auto holder = ASConfigService::shared();
  const auto other = ASConfigService::shared();
  // Both calls must hand out the one shared object, so a write through either is a write to both.
  ASSERT_EQ(holder.get(), other.get());

  // A URL written through one holder is read back through the other, and writing it leaves the
  // home host read from the file unchanged.
  holder->setBaseURL(platform::URL::fromString("https://link.example/page"));
  EXPECT_EQ(other->baseURL()->absoluteString(), "https://link.example/page");
  EXPECT_EQ(other->baseUrlHomeHost(), "site.example.org");

  // Writing nullopt clears the base address instead of restoring the one from the file.
  holder->setBaseURL(std::nullopt);
  EXPECT_FALSE(other->baseURL().has_value());
}

TEST(ConfigServiceTest, SharedFromTwoThreadsReadsOnceAndPrintsOnce) {
  // The shared service is read once per process, so this test needs a process of its own.
  if (!testing_support::inFreshProcess()) {
    EXPECT_TRUE(testing_support::passesInFreshProcess());
    return;
  }
  testing_support::TestBundle bundle;
  // A broken array makes the read print its error line, so seeing that line exactly once shows the
  // file was read once.
  bundle.write("Config.json", "[1, 2");
  testing::internal::CaptureStdout();
  ASConfigService* seen[2] = {nullptr, nullptr};
  // Both threads race on the first call; each keeps only the raw pointer, which stays valid
  // because the shared instance lives on.
  std::thread a([&] { seen[0] = ASConfigService::shared().get(); });
  std::thread b([&] { seen[1] = ASConfigService::shared().get(); });
  a.join();
  b.join();
  EXPECT_EQ(ASConfigService::shared().get(), seen[0]);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kMessage);
}

}  // namespace
