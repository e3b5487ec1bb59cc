#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// The app bundle: a folder like an iOS ".app" that holds the executable's resources.
// By default it is the running executable's folder; tests point it at a fixture folder.
class Bundle {
 public:
  static Bundle& main();
  // Points the main bundle at another folder (tests, the demo run).
  static void setMainBundlePath(std::filesystem::path path);

  const std::filesystem::path& bundlePath() const { return path_; }

  // The path of resource "name.type" when such a regular file or folder exists.
  std::optional<std::filesystem::path> pathForResource(std::string_view name,
                                                       std::string_view type) const;

  // The bundle's info settings ("Info.json"); an empty object when missing or malformed.
  nlohmann::json infoDictionary() const;
  // A text entry of the info settings, if present and a string.
  std::optional<std::string> infoString(std::string_view key) const;

 private:
  explicit Bundle(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace platform
