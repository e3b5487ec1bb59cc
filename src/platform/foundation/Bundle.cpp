#include "platform/foundation/Bundle.h"

#include "platform/foundation/FileData.h"

#include <system_error>

namespace platform {

namespace {

std::filesystem::path executableFolder() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path();
  return exe.parent_path();
}

}  // namespace

Bundle& Bundle::main() {
  static Bundle bundle(executableFolder());
  return bundle;
}

void Bundle::setMainBundlePath(std::filesystem::path path) {
  main().path_ = std::move(path);
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name,
                                                             std::string_view type) const {
  std::string file(name);
  if (!type.empty()) {
    file += '.';
    file += type;
  }
  auto path = path_ / file;
  std::error_code error;
  if (!std::filesystem::exists(path, error) || error) return std::nullopt;
  return path;
}

nlohmann::json Bundle::infoDictionary() const {
  const auto text = readWholeFile(path_ / "Info.json");
  if (!text) return nlohmann::json::object();
  auto info = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!info.is_object()) return nlohmann::json::object();
  return info;
}

std::optional<std::string> Bundle::infoString(std::string_view key) const {
  const auto info = infoDictionary();
  const auto it = info.find(key);
  if (it == info.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace platform
