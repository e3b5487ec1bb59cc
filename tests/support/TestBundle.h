#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// A fresh bundle folder for one test, made the main bundle, removed afterwards.
class TestBundle {
 public:
  TestBundle();
  ~TestBundle();
  TestBundle(const TestBundle&) = delete;
  TestBundle& operator=(const TestBundle&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(std::string_view file, std::string_view contents) const;
  // Copies the project's own resources (storyboard, info settings, ...) into the bundle.
  void copyProjectResources() const;

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
