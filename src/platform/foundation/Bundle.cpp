/*
 * Finds resources in the bundle folder and reads "Info.json" once into a shared JSON object kept
 * behind a mutex. setMainBundlePath swaps the folder and drops the cached settings, so the next
 * call reads them anew, while callers keep any object they already hold.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/FileData.h"

#include <system_error>

namespace platform {

namespace {

// Falls back to the working folder when the link to the running executable cannot be read.
std::filesystem::path executableFolder() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return std::filesystem::current_path();
  return exe.parent_path();
}

}  // namespace

Bundle& Bundle::main() {
  static Bundle bundle(executableFolder());
  return bundle;
}

void Bundle::setMainBundlePath(std::filesystem::path path) {
  Bundle& bundle = main();
  const std::lock_guard lock(bundle.infoMutex_);
  bundle.path_ = std::move(path);
  bundle.info_.reset();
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
  // A failed check counts as missing, so a path is returned only when the file is known to exist.
  if (!std::filesystem::exists(path, error) || error)
    return std::nullopt;
  return path;
}

// Called with infoMutex_ held.
const Bundle::Info& Bundle::info() const {
  if (info_)
    return *info_;
  // Starts from an empty object, so a missing file, a read failure or text that is not a JSON
  // object all leave empty settings; only a read failure records a reason.
  Info info{std::make_shared<const nlohmann::json>(nlohmann::json::object()), std::nullopt};
  if (const auto path = pathForResource("Info", "json")) {
    auto file = readWholeFile(*path);
    if (file.contents) {
      auto parsed = nlohmann::json::parse(*file.contents, nullptr, /*allow_exceptions=*/false);
      if (parsed.is_object())
        info.dictionary = std::make_shared<const nlohmann::json>(std::move(parsed));
    } else {
      info.readError = std::move(file.error);
    }
  }
  return info_.emplace(std::move(info));
}

std::shared_ptr<const nlohmann::json> Bundle::infoDictionary() const {
  const std::lock_guard lock(infoMutex_);
  return info().dictionary;
}

std::optional<std::string> Bundle::infoReadError() const {
  const std::lock_guard lock(infoMutex_);
  return info().readError;
}

std::optional<std::string> Bundle::infoString(std::string_view key) const {
  const auto info = infoDictionary();
  const auto it = info->find(key);
  if (it == info->end() || !it->is_string())
    return std::nullopt;
  return it->get<std::string>();
}

}  // namespace platform
