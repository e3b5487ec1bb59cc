/*
 * Reruns the running gtest test alone in a new process of the same program and reports the result.
 * passesInFreshProcess passes the test's name and the path of a mark file through two environment
 * variables. In the child, inFreshProcess finds its own test named there, writes the mark and
 * returns true, so the test body runs. The parent then checks both the mark and the exit status.
 */
#include "support/FreshProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace testing_support {

namespace {

// The test the new process is to run, and the file it marks to say that it ran it.
constexpr const char* kTestVariable = "INTRANET_FRESH_PROCESS_TEST";
// The mark proves that the child really reached the test, because a filter that matches no test
// also exits with status 0.
constexpr const char* kMarkVariable = "INTRANET_FRESH_PROCESS_MARK";

std::string runningTestName() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  // This gives Suite.Name, the form that --gtest_filter expects.
  return std::string(info->test_suite_name()) + "." + info->name();
}

bool startsWith(const char* entry, const char* variable) {
  const std::size_t length = std::strlen(variable);
  // The '=' check keeps a variable whose name only begins with the given one from matching.
  return std::strncmp(entry, variable, length) == 0 && entry[length] == '=';
}

}  // namespace

bool inFreshProcess() {
  const char* test = std::getenv(kTestVariable);
  // A test not named in the variable was not the rerun one, so it takes the parent's path.
  if (test == nullptr || runningTestName() != test)
    return false;
  if (const char* mark = std::getenv(kMarkVariable))
    std::ofstream(mark) << test << '\n';
  return true;
}

testing::AssertionResult passesInFreshProcess() {
  const std::string name = runningTestName();
  std::string folder = (std::filesystem::temp_directory_path() / "fresh-XXXXXX").string();
  // mkdtemp replaces XXXXXX in place, which is why the string's own buffer is passed.
  if (mkdtemp(folder.data()) == nullptr)
    return testing::AssertionFailure() << "mkdtemp failed: " << std::strerror(errno);
  const std::filesystem::path mark = std::filesystem::path(folder) / "ran";

  std::vector<std::string> environment;
  // The inherited values of the two variables are left out before the new ones are added, so the
  // child never sees two definitions of either.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!startsWith(*entry, kTestVariable) && !startsWith(*entry, kMarkVariable))
      environment.emplace_back(*entry);
  }
  environment.push_back(std::string(kTestVariable) + "=" + name);
  environment.push_back(std::string(kMarkVariable) + "=" + mark.string());
  // On Linux, /proc/self/exe names this very program.
  std::vector<std::string> arguments = {"/proc/self/exe", "--gtest_filter=" + name};

  // posix_spawn needs arrays of char* that end in a null; they point into the strings of the two
  // vectors, which must stay alive until the spawn.
  const auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (auto& text : texts)
      result.push_back(text.data());
    result.push_back(nullptr);
    return result;
  };
  auto argv = pointers(arguments);
  auto envp = pointers(environment);

  // What this process has written so far comes before what the new one writes.
  std::cout.flush();
  std::cerr.flush();
  // fflush(nullptr) also empties C stdio buffers, which write to the same descriptors the child
  // inherits.
  std::fflush(nullptr);
  pid_t child = 0;
  const int spawnError = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data());
  int status = 0;
  if (spawnError == 0)
    waitpid(child, &status, 0);
  // The mark is checked before the folder that holds it is removed.
  const bool ran = std::filesystem::exists(mark);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  if (spawnError != 0)
    return testing::AssertionFailure()
           << "could not start " << name << " in a new process: " << std::strerror(spawnError);
  if (!ran)
    return testing::AssertionFailure() << name << " did not run in its new process";
  // A crash or a non-zero exit counts as failure; the message shows the raw wait status.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return testing::AssertionFailure()
           << name << " failed in its new process (status " << status << ")";
  return testing::AssertionSuccess();
}

}  // namespace testing_support
