// The program's single-instance start, with the real GApplication in processes of their own
// (tests/e2e/start-probe): what a start hands to the app, and the exit status a start ends
// with. Second starts find the running program on a session bus that the test starts for
// itself, with no services to activate.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A link on another host than the one link() builds; the tests expect any start given it to write
// "Refusing " followed by this link on stderr and to exit with status 1.
constexpr const char* kRefused = "https://elsewhere.example.org/x";

// Every link the tests expect to be delivered comes from here, so all of them share one host and
// differ only in the path.
std::string link(const std::string& path) {
  return "https://intranet.example.com" + path;
}

// std::getline drops the newline, so "launch\nactivity x\n" gives two elements with no empty last
// one, and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    result.push_back(line);
  return result;
}

// status keeps -1 when no process could be spawned or when it did not exit normally, so a
// comparison with 0 or 1 fails in both cases.
struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    folder = fs::temp_directory_path() / ("program-start-test-" + std::to_string(getpid()));
    fs::create_directories(folder / "bundle");
    fs::create_directories(folder / "runtime");
    // runtime is made owner-only before spawn passes it to each start as XDG_RUNTIME_DIR.
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    // The identifier written here is the same applicationId() that waitForName later asks the bus
    // about.
    std::ofstream(folder / "bundle" / "Info.json")
        << R"({"CFBundleIdentifier": ")" << applicationId() << R"(", "CFBundleName": "Probe"})";
    // Without an address GIO would start a bus of its own for the display.
    busAddress = "unix:path=" + (folder / "no-bus").string();
  }

  // bus is set only by startBus; the daemon is killed and reaped before the folder that holds its
  // socket and configuration is removed.
  void TearDown() override {
    if (bus != nullptr) {
      g_subprocess_force_exit(bus);
      g_subprocess_wait(bus, nullptr, nullptr);
      g_object_unref(bus);
    }
    fs::remove_all(folder);
  }

  std::string applicationId() const {
    return "com.example.intranet.tests.start.p" + std::to_string(getpid());
  }

  // A session bus of the test's own; its configuration names no services, so nothing is
  // started on it but the programs of the test.
  void startBus() {
    const fs::path config = folder / "bus.conf";
    // The unix:dir listen puts the daemon's socket inside the test folder, and the policy lets any
    // program own any name and send anywhere.
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << folder.string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>";
    const std::string configOption = "--config-file=" + config.string();
    GError* error = nullptr;
    // --print-address=1 makes the daemon write its address on the piped stdout, which is read just
    // below.
    bus = g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error, "dbus-daemon",
                           configOption.c_str(), "--nofork", "--print-address=1", nullptr);
    // An ASSERT here only returns from startBus, so the caller has to check HasFatalFailure
    // itself.
    ASSERT_NE(bus, nullptr) << "dbus-daemon does not start: " << error->message;
    GDataInputStream* out = g_data_input_stream_new(g_subprocess_get_stdout_pipe(bus));
    // The read blocks until the daemon prints its first line, so once it returns the bus is
    // listening; the address then replaces the unreachable one from SetUp for later spawns and for
    // waitForName.
    char* address = g_data_input_stream_read_line(out, nullptr, nullptr, nullptr);
    g_object_unref(out);
    ASSERT_NE(address, nullptr) << "dbus-daemon gave no address";
    busAddress = address;
    g_free(address);
  }

  // Both pipes are captured so finish can read them; closeAtOnce adds INTRANET_PROBE_CLOSE=1 to
  // the environment, which the first-start cases use.
  GSubprocess* spawn(const std::vector<std::string>& arguments, bool closeAtOnce = false) {
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(static_cast<GSubprocessFlags>(
        G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
    g_subprocess_launcher_setenv(launcher, "DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), TRUE);
    // Whatever the program keeps stays in the test's folder.
    g_subprocess_launcher_setenv(launcher, "XDG_RUNTIME_DIR", (folder / "runtime").c_str(), TRUE);
    // All four XDG folders point at one folder inside the test folder, so no start reads or writes
    // the user's own.
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      g_subprocess_launcher_setenv(launcher, name, (folder / "home").c_str(), TRUE);
    // These two variables keep GTK from reaching for an accessibility bus outside the test.
    g_subprocess_launcher_setenv(launcher, "NO_AT_BRIDGE", "1", TRUE);
    g_subprocess_launcher_setenv(launcher, "GTK_A11Y", "none", TRUE);
    if (closeAtOnce)
      g_subprocess_launcher_setenv(launcher, "INTRANET_PROBE_CLOSE", "1", TRUE);
    // START_PROBE comes from the build; --bundle always comes first and the case's arguments last,
    // in their given order.
    std::vector<std::string> all{START_PROBE, "--bundle", (folder / "bundle").string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // argv holds pointers into all, so all has to live until spawnv returns; the trailing nullptr
    // ends the list.
    std::vector<const char*> argv;
    argv.reserve(all.size() + 1);
    for (const auto& argument : all)
      argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    GError* error = nullptr;
    GSubprocess* process = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
    g_object_unref(launcher);
    // A failed spawn is a non-fatal failure that returns null; finish turns null into status -1.
    if (process == nullptr) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    }
    return process;
  }

  static Finished finish(GSubprocess* process) {
    Finished finished;
    if (process == nullptr)
      return finished;
    char* out = nullptr;
    char* err = nullptr;
    // Reading both pipes while waiting keeps a start that writes a lot from blocking on a full
    // pipe; finish also drops the process, so the caller must not use it afterwards.
    g_subprocess_communicate_utf8(process, nullptr, nullptr, &out, &err, nullptr);
    finished.out = out != nullptr ? out : "";
    finished.err = err != nullptr ? err : "";
    g_free(out);
    g_free(err);
    finished.status =
        g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -1;
    g_object_unref(process);
    return finished;
  }

  Finished run(const std::vector<std::string>& arguments, bool closeAtOnce = false) {
    return finish(spawn(arguments, closeAtOnce));
  }

  // Whether the running program holds its name on the bus (waits up to 20 s).
  bool waitForName(GSubprocess* primary) {
    // Both flags are needed for a bus connection made from a bare address: the first
    // authenticates, the second registers with the daemon so calls can be made. No connection
    // counts as the name not being owned.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        busAddress.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (connection == nullptr)
      return false;
    bool owned = false;
    // 400 tries with a 50 ms sleep between them gives the 20 s bound; the loop also stops early
    // once the identifier is null, which means the primary has already exited.
    for (int i = 0; i < 400 && !owned && g_subprocess_get_identifier(primary) != nullptr; ++i) {
      GVariant* reply = g_dbus_connection_call_sync(
          connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "NameHasOwner", g_variant_new("(s)", applicationId().c_str()), G_VARIANT_TYPE("(b)"),
          G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      // A failed call counts as not owned and is tried again.
      if (reply != nullptr) {
        gboolean has = FALSE;
        g_variant_get(reply, "(b)", &has);
        g_variant_unref(reply);
        owned = has;
      }
      if (!owned)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    g_object_unref(connection);
    return owned;
  }

  fs::path folder;
  // Until startBus runs, this names a socket that does not exist, so starts find no running
  // program.
  std::string busAddress;
  GSubprocess* bus = nullptr;
};

TEST_F(ProgramStartTest, FirstStartOpensItsLastRequestAndFailsForARefusedLink) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> delivered;
  };
  // Each case is a first start, since no bus is reachable. Traced: /a, a notification, then /b
  // delivers only /b; /a, a refused link, then a notification delivers the notification with
  // status 1; /a then a refused link still delivers /a with status 1; a refused link alone
  // delivers nothing.
  const std::vector<Case> cases{
      {{link("/a"), "--notification-opened", R"({"n":1})", link("/b")},
       0,
       {"activity " + link("/b")}},
      {{link("/a"), kRefused, "--notification-opened", R"({"n":2})"}, 1, {R"(opened {"n":2})"}},
      {{link("/a"), kRefused}, 1, {"activity " + link("/a")}},
      {{kRefused}, 1, {}},
      {{}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Finished first = run(c.arguments, /*closeAtOnce=*/true);
    EXPECT_EQ(first.status, c.status) << first.err;
    std::vector<std::string> expected{"launch"};
    expected.insert(expected.end(), c.delivered.begin(), c.delivered.end());
    EXPECT_EQ(lines(first.out), expected);
    // Stderr names the refused link exactly when the start fails, never on success.
    const bool refused = first.err.find(std::string("Refusing ") + kRefused) != std::string::npos;
    EXPECT_EQ(refused, c.status != 0) << first.err;
  }
}

TEST_F(ProgramStartTest, HelpAndRefusedCommandLinesEndTheStartBeforeTheAppLaunches) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const std::vector<Case> cases{
      // The help wins over what follows it.
      {{"--help", "--no-such-option"}, 0, ""},
      // Refused by the option parser itself, and by the checks of the options it read.
      {{"--no-such-option"}, 2, "start_probe: Unknown option --no-such-option (see --help)\n"},
      {{"--push-permission", "maybe"},
       2,
       "start_probe: --push-permission must be \"accept\" or \"refuse\", not \"maybe\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // These starts get no bus and no closeAtOnce; they end on their own, without the "launch"
    // line.
    const Finished start = run(c.arguments);
    EXPECT_EQ(start.status, c.status);
    EXPECT_EQ(start.err, c.err);
    if (c.status == 0) {
      EXPECT_TRUE(start.out.starts_with("Usage:")) << start.out;
      // The help text has to list each option the probe takes, including the trailing address
      // argument.
      for (const char* option :
           {"--notification-opened=JSON", "--push-player-id=ID", "--push-permission=accept|refuse",
            "--bundle=DIR", "--data-dir=DIR", "--ephemeral", "[ADDRESS"})
        EXPECT_NE(start.out.find(option), std::string::npos) << option;
    } else {
      EXPECT_EQ(start.out, "");
    }
  }
}

TEST_F(ProgramStartTest, SecondStartHandsOverItsLastRequestAndEndsWithTheRunningAppsAnswer) {
  startBus();
  // startBus signals its ASSERT failures only through this check.
  ASSERT_FALSE(HasFatalFailure());
  // Without closeAtOnce the primary keeps running, so the cases below are all second starts.
  GSubprocess* primary = spawn({});
  ASSERT_NE(primary, nullptr);
  if (!waitForName(primary)) {
    // finish waits for the exit and collects stderr for the message.
    const Finished gone = finish(primary);
    FAIL() << "the first start never took its name on the bus: " << gone.err;
  }

  // 400 links in one start; only the last one, /page/399, is expected at the primary.
  std::vector<std::string> many;
  many.reserve(400);
  for (int i = 0; i < 400; ++i)
    many.push_back(link("/page/" + std::to_string(i)));
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  // Each second start prints nothing itself and exits with the running program's answer; /c is
  // still handed over even though the refused link makes that start end with 1, and a refused link
  // alone hands over nothing.
  const std::vector<Case> cases{
      {many, 0},
      {{link("/c"), kRefused}, 1},
      {{kRefused}, 1},
      {{"--notification-opened", R"({"n":3})"}, 0},
      {{link("/close")}, 0},
  };
  for (const auto& c : cases) {
    // A long list is shown in the trace as its first link followed by "...".
    SCOPED_TRACE(testing::PrintToString(c.arguments.size() > 3
                                            ? std::vector<std::string>{c.arguments.front(), "..."}
                                            : c.arguments));
    const Finished second = run(c.arguments);
    EXPECT_EQ(second.status, c.status) << second.err;
    EXPECT_EQ(second.out, "");
    const bool refused = second.err.find(std::string("Refusing ") + kRefused) != std::string::npos;
    EXPECT_EQ(refused, c.status != 0) << second.err;
  }

  // The last start closed the window, which ends the running program.
  const Finished first = finish(primary);
  // One line per handed-over request, in the order the second starts ran, after the primary's own
  // "launch".
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(
      lines(first.out),
      (std::vector<std::string>{"launch", "activity " + link("/page/399"), "activity " + link("/c"),
                                R"(opened {"n":3})", "activity " + link("/close")}));
}

}  // namespace
