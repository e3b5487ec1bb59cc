#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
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
  // Points the main bundle at another folder (tests, the demo run). The info settings are read
  // anew from there on their next use.
  static void setMainBundlePath(std::filesystem::path path);

  const std::filesystem::path& bundlePath() const { return path_; }

  // The path of resource "name.type" when such a regular file or folder exists.
  std::optional<std::filesystem::path> pathForResource(std::string_view name,
                                                       std::string_view type) const;

  // The bundle's info settings ("Info.json"), read on first use and kept: an empty object when
  // missing, unreadable or malformed. The object stays valid after the bundle path changes.
  std::shared_ptr<const nlohmann::json> infoDictionary() const;
  // Why "Info.json" could not be read, when it exists and could not be; nothing otherwise.
  std::optional<std::string> infoReadError() const;
  // A text entry of the info settings, if present and a string.
  std::optional<std::string> infoString(std::string_view key) const;

 private:
  struct Info {
    std::shared_ptr<const nlohmann::json> dictionary;
    std::optional<std::string> readError;
  };

  explicit Bundle(std::filesystem::path path) : path_(std::move(path)) {}
  const Info& info() const;

  std::filesystem::path path_;
  // Several threads may ask for the info settings; the first one reads them.
  mutable std::mutex infoMutex_;
  mutable std::optional<Info> info_;
};

}  // namespace platform
