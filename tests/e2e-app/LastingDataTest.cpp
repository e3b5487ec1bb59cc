// The app's website data lasts from one run to the next, as the phone's default store does:
// a sign-in outlives the end of the app, however it ends, and the next start's first
// navigation registers the push identifier with the kept session cookie.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "AppProcess.h"
#include "AppTest.h"
#include "MainLoop.h"
#include "PageScripts.h"

namespace app_e2e {
namespace {

// A program started afresh starts its web engine's processes first, which on a busy machine
// takes a while; a wait for its pages only ends a wait that would never end.
constexpr std::chrono::seconds kProgramWait{60};

// A temporary folder that goes with the test.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    char* made = g_dir_make_tmp("app-e2e-data-XXXXXX", nullptr);
    path_ = made != nullptr ? made : "";
    g_free(made);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    // WebKit's network process may still be writing its last files into the folder; a few
    // tries let it finish, and a folder that stays is no failure of the test.
    std::error_code ignored;
    for (int attempt = 0; attempt < 5 && !path_.empty(); ++attempt) {
      if (std::filesystem::remove_all(path_, ignored) != static_cast<std::uintmax_t>(-1) &&
          !std::filesystem::exists(path_, ignored)) {
        break;
      }
      g_usleep(gulong{200} * 1000);
    }
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class AppLastingData : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_FALSE(folder.path().empty());
    // The bundle of the child processes lives apart: runApp() removes its own at its end.
    const std::filesystem::path made = makeAppBundle();
    bundle = folder.path() / "bundle";
    std::filesystem::copy(made, bundle, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(made);
    // The programs' own folders are temporary too, so that no run reaches the user's.
    environment = {{"XDG_DATA_HOME", (folder.path() / "xdg-data").string()},
                   {"XDG_CACHE_HOME", (folder.path() / "xdg-cache").string()}};
  }
  // Waits for registrations after the first `seen` and returns them.
  nlohmann::json newRegistrations(size_t seen) {
    nlohmann::json all;
    if (!waitUntil(
            [&] {
              all = site.registrations();
              return all.size() > seen;
            },
            kProgramWait)) {
      return nlohmann::json::array();
    }
    return nlohmann::json(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
  }

  // Every registration carries the session cookie, and there is one.
  static ::testing::AssertionResult carrySession(const nlohmann::json& registrations,
                                                 const std::string& session) {
    if (registrations.empty())
      return ::testing::AssertionFailure() << "the site received no registration";
    for (const auto& registration : registrations) {
      if (!registration["cookie"].is_string() ||
          registration["cookie"].get<std::string>().find(session) == std::string::npos) {
        return ::testing::AssertionFailure()
               << "a registration without " << session << ": " << registration.dump();
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The session cookie a registration carried ("PHPSESSID=..."), or empty.
  static std::string sessionOf(const nlohmann::json& registration) {
    if (!registration["cookie"].is_string())
      return {};
    const std::string cookie = registration["cookie"];
    const auto start = cookie.find("PHPSESSID=");
    if (start == std::string::npos)
      return {};
    return cookie.substr(start, cookie.find(';', start) - start);
  }

  TemporaryFolder folder;
  std::filesystem::path bundle;
  std::map<std::string, std::string> environment;
};

TEST_F(AppLastingData, SignInOutlivesClosingTheWindow) {
  const std::string dataFolder = (folder.path() / "chosen").string();
  std::string session;
  EXPECT_TRUE(runApp(
      [&] {
        const auto page = rootPage();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(firstPageLoaded(*page));
        ASSERT_TRUE(click(*page, "login-link"));
        ASSERT_TRUE(waitUntil([&] {
          return showsPage(*page, "/index.html") && textOf(*page, "session-state") == "signed in";
        })) << "the page never showed the signed-in state";
        session = evaluate(*page,
                           "document.cookie.split('; ').find((part) => "
                           "part.startsWith('PHPSESSID='))")
                      .value_or("");
      },
      {"--data-dir", dataFolder}));
  // The app has closed its window and ended.
  ASSERT_GT(session.size(), std::string("PHPSESSID=").size()) << session;

  const size_t seen = site.registrations().size();
  AppProcess again;
  ASSERT_TRUE(
      again.start(bundle, {"--push-player-id", kPlayerId, "--data-dir", dataFolder}, environment));
  EXPECT_TRUE(carrySession(newRegistrations(seen), session)) << again.errors();
  EXPECT_TRUE(again.terminate());
  // Nothing went to the user's folders.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "xdg-data"));
}

TEST_F(AppLastingData, CookieOutlivesSigtermInTheUsersDataFolder) {
  const std::string id =
      nlohmann::json::parse(std::ifstream(bundle / "Info.json"))["CFBundleIdentifier"];
  const std::vector<std::string> player{"--push-player-id", kPlayerId};

  // The site's sign-in, opened as a universal link, sets the cookie and sends the page home;
  // that navigation registers with the new cookie.
  AppProcess first;
  std::vector<std::string> signIn = player;
  signIn.push_back(siteAddress("/login"));
  ASSERT_TRUE(first.start(bundle, signIn, environment));
  std::string session;
  size_t seen = 0;
  ASSERT_TRUE(waitUntil(
      [&] {
        const nlohmann::json all = site.registrations();
        for (; seen < all.size() && session.empty(); ++seen)
          session = sessionOf(all[seen]);
        return !session.empty();
      },
      kProgramWait))
      << "the first run never registered with a session cookie\n"
      << first.errors();
  EXPECT_TRUE(first.terminate());
  // The website data is in the user's folders of the app.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "xdg-data" / id / "cookies.sqlite"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "xdg-cache" / id));

  seen = site.registrations().size();
  AppProcess again;
  ASSERT_TRUE(again.start(bundle, player, environment));
  EXPECT_TRUE(carrySession(newRegistrations(seen), session)) << again.errors();
  EXPECT_TRUE(again.terminate());
}

TEST_F(AppLastingData, SecondInstanceOnTheSameFolderKeepsNothing) {
  const std::vector<std::string> arguments{"--data-dir", (folder.path() / "shared").string()};
  AppProcess first;
  ASSERT_TRUE(first.start(bundle, arguments, environment));
  ASSERT_TRUE(waitUntil([&] { return !site.loadedPages().empty(); }, kProgramWait))
      << "the first instance never loaded its page\n"
      << first.errors();

  const size_t loaded = site.loadedPages().size();
  AppProcess second;
  ASSERT_TRUE(second.start(bundle, arguments, environment));
  EXPECT_TRUE(waitUntil(
      [&] {
        return second.errors().find("another instance of the app uses the website data") !=
               std::string::npos;
      },
      kProgramWait))
      << second.errors();
  EXPECT_TRUE(waitUntil([&] { return site.loadedPages().size() > loaded; }, kProgramWait))
      << "the second instance never loaded its page\n"
      << second.errors();
  EXPECT_EQ(first.errors().find("another instance"), std::string::npos) << first.errors();
  EXPECT_TRUE(second.terminate());
  EXPECT_TRUE(first.terminate());
}

}  // namespace
}  // namespace app_e2e
