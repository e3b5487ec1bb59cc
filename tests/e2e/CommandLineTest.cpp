// The desktop program's command line and the universal links it accepts.

#include <gtest/gtest.h>

#include <map>

#include "platform/desktop/CommandLine.h"
#include "platform/desktop/UniversalLinks.h"

namespace {

using platform::desktop::CommandLineOptions;
using Kind = CommandLineOptions::Request::Kind;

// options is set only when the command line was accepted; otherwise error holds the refusal text.
struct CommandLineParse {
  std::optional<CommandLineOptions> options;
  // Why the command line was refused, when it was.
  std::string error;
};

// Reads the arguments after the program's name as a start of the program does, with the
// application's own option parser, and stops where the start would look for the running app.
CommandLineParse parse(const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment = {}) {
  // The program's name comes first, as argv[0]; the strings in all must outlive the call because
  // argv points into them.
  std::vector<std::string> all{"Intranet"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (auto& argument : all)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  // A null identifier with the non-unique flag keeps the parse from registering or finding another
  // instance.
  GApplication* application = g_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
  CommandLineParse result;
  // Standard error is captured in both outcomes: it must be empty on success and holds the refusal
  // message on failure.
  testing::internal::CaptureStderr();
  const int status = platform::desktop::runWithCommandLine(
      application, static_cast<int>(all.size()), argv.data(),
      [&](const char* name) -> std::optional<std::string> {
        const auto it = environment.find(name);
        if (it == environment.end())
          return std::nullopt;
        return it->second;
      },
      [&](const CommandLineOptions& options) {
        result.options = options;
        return 0;
      });
  const std::string errors = testing::internal::GetCapturedStderr();
  g_object_unref(application);
  if (result.options) {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
    return result;
  }
  // A refused start ends with the usage status and one line that names the program.
  EXPECT_EQ(status, platform::desktop::kCommandLineUsageStatus);
  const std::string program = "Intranet: ";
  EXPECT_TRUE(errors.starts_with(program) && errors.ends_with('\n')) << errors;
  // Strips the program prefix and the final newline: "Intranet: Unknown option -x (see --help)\n"
  // leaves "Unknown option -x (see --help)".
  if (errors.size() > program.size())
    result.error = errors.substr(program.size(), errors.size() - program.size() - 1);
  return result;
}

// Both addresses and the notification become requests in their command-line order, with other
// options between them; the player id uses the --name=value form.
TEST(CommandLineTest, ReadsEveryOptionAndKeepsRequestsInOrder) {
  const auto result =
      parse({"https://intranet.example.com/a", "--notification-opened", R"({"url":"/news/1"})",
             "--push-player-id=player-7", "--push-permission", "refuse", "--bundle",
             "/opt/Intranet.app", "--data-dir", "/tmp/data", "http://intranet.example.com/b"});
  ASSERT_TRUE(result.options) << result.error;
  const CommandLineOptions& options = *result.options;
  // Two universal links and one opened notification.
  ASSERT_EQ(options.requests.size(), 3u);
  EXPECT_EQ(options.requests[0].kind, Kind::universalLink);
  EXPECT_EQ(options.requests[0].address, "https://intranet.example.com/a");
  EXPECT_EQ(options.requests[1].kind, Kind::notificationOpened);
  EXPECT_EQ(options.requests[1].additionalData, nlohmann::json({{"url", "/news/1"}}));
  EXPECT_EQ(options.requests[2].address, "http://intranet.example.com/b");
  EXPECT_EQ(options.pushPlayerId, "player-7");
  // "refuse" gives false.
  EXPECT_FALSE(options.pushPermissionAccepted);
  EXPECT_EQ(options.bundle, "/opt/Intranet.app");
  EXPECT_EQ(options.websiteDataFolder, "/tmp/data");
  EXPECT_FALSE(options.ephemeral);
}

// With no options, website data is neither ephemeral nor given a folder; --ephemeral with a link
// still records the link as a request.
TEST(CommandLineTest, WebsiteDataLastsUnlessEphemeralIsAsked) {
  const auto defaults = parse({});
  ASSERT_TRUE(defaults.options);
  EXPECT_FALSE(defaults.options->ephemeral);
  EXPECT_FALSE(defaults.options->websiteDataFolder);

  const auto ephemeral = parse({"--ephemeral", "https://intranet.example.com/a"});
  ASSERT_TRUE(ephemeral.options) << ephemeral.error;
  EXPECT_TRUE(ephemeral.options->ephemeral);
  EXPECT_FALSE(ephemeral.options->websiteDataFolder);
  EXPECT_EQ(ephemeral.options->requests.size(), 1u);
}

// The environment supplies push settings when no option does, options override it, and with
// neither there is no player id and permission counts as accepted.
TEST(CommandLineTest, EnvironmentSetsPushSettingsAndOptionsWin) {
  const std::map<std::string, std::string> environment{{"INTRANET_PUSH_PLAYER_ID", "from-env"},
                                                       {"INTRANET_PUSH_PERMISSION", "refuse"}};
  const auto fromEnvironment = parse({}, environment);
  ASSERT_TRUE(fromEnvironment.options);
  EXPECT_EQ(fromEnvironment.options->pushPlayerId, "from-env");
  EXPECT_FALSE(fromEnvironment.options->pushPermissionAccepted);

  const auto fromOptions =
      parse({"--push-player-id", "given", "--push-permission", "accept"}, environment);
  ASSERT_TRUE(fromOptions.options);
  EXPECT_EQ(fromOptions.options->pushPlayerId, "given");
  EXPECT_TRUE(fromOptions.options->pushPermissionAccepted);

  const auto defaults = parse({});
  ASSERT_TRUE(defaults.options);
  EXPECT_FALSE(defaults.options->pushPlayerId);
  EXPECT_TRUE(defaults.options->pushPermissionAccepted);
}

// Each case must be refused with exactly this text after the program name; the environment case
// shows its values are checked like the options.
TEST(CommandLineTest, RefusesBadInputWithAClearReason) {
  struct Case {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    std::string error;
  };
  const std::vector<Case> cases{
      {{"--verbose"}, {}, "Unknown option --verbose (see --help)"},
      {{"-x"}, {}, "Unknown option -x (see --help)"},
      {{"--bundle"}, {}, "The option --bundle needs a value (see --help)"},
      {{"--data-dir", ""}, {}, "The option --data-dir needs a folder"},
      {{"--ephemeral=yes"}, {}, "The option --ephemeral takes no value"},
      {{"--ephemeral", "--data-dir", "/tmp/data"},
       {},
       "The options --ephemeral and --data-dir exclude each other"},
      {{"--notification-opened", "{not json"},
       {},
       "The value of --notification-opened is not valid JSON: {not json"},
      {{"--notification-opened", "[1,2]"},
       {},
       "The value of --notification-opened must be a JSON object, not [1,2]"},
      {{"--push-permission", "maybe"},
       {},
       "--push-permission must be \"accept\" or \"refuse\", not \"maybe\""},
      {{},
       {{"INTRANET_PUSH_PERMISSION", "yes"}},
       "INTRANET_PUSH_PERMISSION must be \"accept\" or \"refuse\", not \"yes\""},
      {{"intranet.example.com/a"},
       {},
       "Unexpected argument \"intranet.example.com/a\": give an http or https address"},
      {{"mailto:someone@example.com"},
       {},
       "Unexpected argument \"mailto:someone@example.com\": give an http or https address"},
  };
  // The expected error is streamed with a failed check to show which case it was.
  for (const auto& c : cases) {
    const auto result = parse(c.arguments, c.environment);
    EXPECT_FALSE(result.options) << c.error;
    EXPECT_EQ(result.error, c.error);
  }
}

TEST(UniversalLinksTest, AcceptsOnlyAddressesOfTheAppsHost) {
  struct Case {
    std::string address;
    std::string refusal;  // empty: accepted
  };
  // The domains have the host in both forms the app registers.
  const std::string host = "intranet.example.com";
  const std::vector<std::string> domains{host, host + "/*"};
  const std::vector<Case> cases{
      {"https://intranet.example.com/news/42?x=1#top", ""},
      {"http://INTRANET.example.com", ""},
      {"https://intranet.example.com:8443/a", ""},
      {"https://evil.example.com/intranet.example.com",
       "Refusing https://evil.example.com/intranet.example.com: not an address of " + host},
      {"https://intranet.example.com.evil.org/",
       "Refusing https://intranet.example.com.evil.org/: not an address of " + host},
      {"ftp://intranet.example.com/a",
       "Refusing ftp://intranet.example.com/a: not an address of " + host},
  };
  for (const auto& c : cases) {
    const auto check = platform::desktop::checkUniversalLink(c.address, domains);
    if (c.refusal.empty()) {
      ASSERT_TRUE(check.accepted) << c.address << ": " << check.refusal;
      // The accepted address keeps its text as given, upper case included.
      EXPECT_EQ(check.accepted->absoluteString(), c.address);
    } else {
      EXPECT_FALSE(check.accepted) << c.address;
      EXPECT_EQ(check.refusal, c.refusal);
    }
  }
  // With no associated domains, no address is accepted.
  EXPECT_FALSE(platform::desktop::checkUniversalLink("https://intranet.example.com/", {}).accepted);
}

}  // namespace
