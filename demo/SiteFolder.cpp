#include "SiteFolder.h"

#include <system_error>
#include <vector>

namespace demo {

namespace {

bool holds_pages(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / "index.html", error);
}

std::filesystem::path program_folder(const char* argv0) {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error && argv0 != nullptr) {
    program = std::filesystem::absolute(argv0, error);
  }
  return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path canonical_or_same(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(folder, error);
  return error ? folder : canonical;
}

}  // namespace

std::optional<std::filesystem::path> find_site_folder(const std::filesystem::path& requested,
                                                      const char* argv0, std::string& problem) {
  if (!requested.empty()) {
    if (holds_pages(requested)) {
      return canonical_or_same(requested);
    }
    problem = "the folder '" + requested.string() + "' has no index.html";
    return std::nullopt;
  }

  std::vector<std::filesystem::path> candidates;
  if (std::filesystem::path folder = program_folder(argv0); !folder.empty()) {
    candidates.push_back(folder / "site");
  }
#ifdef INTRANET_DEMO_SOURCE_SITE_DIR
  candidates.emplace_back(INTRANET_DEMO_SOURCE_SITE_DIR);
#endif
  for (const std::filesystem::path& candidate : candidates) {
    if (holds_pages(candidate)) {
      return canonical_or_same(candidate);
    }
  }
  problem =
      "no site folder with an index.html was found next to the program or in the source "
      "tree; name one with --site DIR";
  return std::nullopt;
}

}  // namespace demo
