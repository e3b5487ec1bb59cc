/*
 * Picks the folder of pages. A folder named on the command line must hold index.html, or the
 * search fails with a reason and nothing else is tried. Otherwise the candidates are tried in
 * order, and the first one holding index.html is returned, made canonical where possible.
 */
#include "SiteFolder.h"

#include <system_error>
#include <vector>

namespace demo {

namespace {

bool holdsPages(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / "index.html", error);
}

std::filesystem::path programFolder(const char* argv0) {
  std::error_code error;
  // /proc/self/exe gives the program's real path even when it was started through PATH; argv[0]
  // made absolute is only used when that link cannot be read.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error && argv0 != nullptr) {
    program = std::filesystem::absolute(argv0, error);
  }
  // If both fail the result is empty, and the caller then skips this candidate instead of looking
  // for a "site" folder in the current directory.
  return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path canonicalOrSame(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(folder, error);
  // Falls back to the folder as given when it cannot be made canonical.
  return error ? folder : canonical;
}

}  // namespace

std::optional<std::filesystem::path> findSiteFolder(const std::filesystem::path& requested,
                                                    const char* argv0, std::string& problem) {
  if (!requested.empty()) {
    if (holdsPages(requested)) {
      return canonicalOrSame(requested);
    }
    problem = "the folder '" + requested.string() + "' has no index.html";
    return std::nullopt;
  }

  std::vector<std::filesystem::path> candidates;
  if (std::filesystem::path folder = programFolder(argv0); !folder.empty()) {
    candidates.push_back(folder / "site");
  }
#ifdef INTRANET_DEMO_SOURCE_SITE_DIR
  candidates.emplace_back(INTRANET_DEMO_SOURCE_SITE_DIR);
#endif
  for (const std::filesystem::path& candidate : candidates) {
    if (holdsPages(candidate)) {
      return canonicalOrSame(candidate);
    }
  }
  problem =
      "no site folder with an index.html was found next to the program or in the source "
      "tree; name one with --site DIR";
  return std::nullopt;
}

}  // namespace demo
