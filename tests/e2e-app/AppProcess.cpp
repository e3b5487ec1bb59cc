/*
 * Runs the app program as a child process through GSubprocess, with its standard error sent to a
 * per-start temporary file and its session bus pointed at an address where nothing listens. start
 * spawns the child with the bundle and any extra arguments. terminate sends SIGTERM and hands off
 * to waitForEnd, which turns the way the child ended into a gtest result with the error file's
 * text attached. The destructor kills a child that still runs and removes the error file, and each
 * object runs at most one child at a time.
 */
#include "AppProcess.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "MainLoop.h"

namespace app_e2e {

// Force-exit and then wait, so the child is reaped rather than left as a zombie before the object
// is freed.
AppProcess::~AppProcess() {
  if (process_ != nullptr) {
    g_subprocess_force_exit(process_);
    g_subprocess_wait(process_, nullptr, nullptr);
    g_clear_object(&process_);
  }
  if (!errorFile_.empty())
    std::filesystem::remove(errorFile_);
}

::testing::AssertionResult AppProcess::start(
    const std::filesystem::path& bundle, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment) {
  if (process_ != nullptr)
    return ::testing::AssertionFailure() << "the program runs already";
  // Counts starts across every object in this process, so together with the pid each start gets
  // its own error file name.
  static int started = 0;
  errorFile_ = std::filesystem::temp_directory_path() /
               ("app-e2e-" + std::to_string(getpid()) + "-stderr-" + std::to_string(++started));

  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
  g_subprocess_launcher_set_stderr_file_path(launcher, errorFile_.c_str());
  // A test that crashes or is stopped by its time limit must not leave the program running.
  g_subprocess_launcher_set_child_setup(
      launcher, [](gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); }, nullptr, nullptr);
  // An address where no bus listens: the program runs as an instance of its own.
  const std::string noBus = "unix:path=" + errorFile_.string() + ".no-bus";
  // Set before the caller's variables, so a test can still override the bus address through
  // environment.
  g_subprocess_launcher_setenv(launcher, "DBUS_SESSION_BUS_ADDRESS", noBus.c_str(), TRUE);
  for (const auto& [name, value] : environment)
    g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);

  std::vector<std::string> command{APP_E2E_PROGRAM, "--bundle", bundle.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<const char*> argv;
  argv.reserve(command.size() + 1);
  for (const auto& argument : command)
    argv.push_back(argument.c_str());
  // spawnv needs a null-terminated array; the pointers stay valid because command outlives the
  // call.
  argv.push_back(nullptr);
  GError* error = nullptr;
  process_ = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
  g_object_unref(launcher);
  if (process_ == nullptr) {
    auto failure = ::testing::AssertionFailure()
                   << "cannot start " << APP_E2E_PROGRAM << ": " << error->message;
    g_error_free(error);
    return failure;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult AppProcess::terminate() {
  if (process_ == nullptr)
    return ::testing::AssertionFailure() << "the program does not run";
  g_subprocess_send_signal(process_, SIGTERM);
  return waitForEnd();
}

::testing::AssertionResult AppProcess::waitForEnd() {
  if (process_ == nullptr)
    return ::testing::AssertionFailure() << "the program does not run";
  bool ended = false;
  // The callback only flags the end; the exit status is read from the process object afterwards.
  g_subprocess_wait_async(
      process_, nullptr,
      [](GObject*, GAsyncResult*, gpointer done) { *static_cast<bool*>(done) = true; }, &ended);
  // If waitUntil gives up before the end is seen, the child is killed and the second wait collects
  // it, so the callback never writes into a frame that has gone.
  if (!waitUntil([&] { return ended; })) {
    // The wait writes into this frame, so it is ended before the frame goes.
    g_subprocess_force_exit(process_);
    waitUntil([&] { return ended; });
    g_clear_object(&process_);
    return ::testing::AssertionFailure() << "the program did not end";
  }
  // Cleared before the status checks, so a later call or the destructor sees no running child.
  GSubprocess* process = process_;
  process_ = nullptr;
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  if (g_subprocess_get_if_signaled(process)) {
    result = ::testing::AssertionFailure()
             << "the program was ended by signal " << g_subprocess_get_term_sig(process);
  } else if (g_subprocess_get_exit_status(process) != 0) {
    result = ::testing::AssertionFailure()
             << "the program ended with status " << g_subprocess_get_exit_status(process);
  }
  g_object_unref(process);
  // The error text is appended to every result, the successful ones included.
  return result << "; its standard error:\n" << errors();
}

std::string AppProcess::pid() const {
  // Empty when no child runs; otherwise the identifier GSubprocess gives, the process id as text.
  const char* id = process_ != nullptr ? g_subprocess_get_identifier(process_) : nullptr;
  return id != nullptr ? id : "";
}

std::string AppProcess::errors() const {
  std::ostringstream text;
  // A missing or unreadable error file gives an empty string.
  text << std::ifstream(errorFile_).rdbuf();
  return text.str();
}

}  // namespace app_e2e
