// Linked into the test programs that open the app's window: the window keeps its size in the
// user's state folder, and a test must neither read the user's own nor leave anything there.
// Every test process gets a fresh folder of its own, made before the first test and removed
// after the last, whether it runs whole or under ctest.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class PrivateStateFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "intranet-test-state-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary state folder";
    folder_ = pattern;
    // GLib reads the variable on its first question for the folder, which comes later.
    setenv("XDG_STATE_HOME", folder_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder_.empty())
      std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

[[maybe_unused]] ::testing::Environment* const kPrivateStateFolder =
    ::testing::AddGlobalTestEnvironment(new PrivateStateFolder);

}  // namespace
