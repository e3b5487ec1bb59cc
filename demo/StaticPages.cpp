/*
 * Maps a request path to a file under the site root, picks a content type by extension and reads
 * files whole. resolvePage builds the path one segment at a time and rejects "." and "..". It then
 * resolves links and checks that the real file is a regular file still under the root; anything
 * else gives nothing.
 */
#include "StaticPages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace demo {

namespace {

// Compares path elements, not characters, so the root /srv/site takes /srv/site/a.html but not
// /srv/site2/a.html; both paths must be in the same form for a match.
bool isInside(const std::filesystem::path& root, const std::filesystem::path& file) {
  return std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end();
}

}  // namespace

std::optional<std::filesystem::path> resolvePage(const std::filesystem::path& root,
                                                 std::string_view requestPath) {
  if (requestPath.empty() || requestPath.front() != '/') {
    return std::nullopt;
  }
  const std::string path(requestPath);
  if (path.find('\0') != std::string::npos) {
    return std::nullopt;
  }

  std::filesystem::path file = root;
  // Segments are split on '/': "/news//a.html" gives "news", "" and "a.html", and the empty one is
  // skipped.
  std::size_t start = 1;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) {
      end = path.size();
    }
    const std::string segment = path.substr(start, end - start);
    if (segment == "." || segment == "..") {
      return std::nullopt;
    }
    if (!segment.empty()) {
      file /= segment;
    }
    start = end + 1;
  }
  // A trailing slash names a folder's index, so "/news/" becomes news/index.html and "/" the
  // root's index.html.
  if (path.back() == '/') {
    file /= "index.html";
  }

  // The site folder may hold links; whatever they point to must still be inside it.
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::canonical(file, error);
  // canonical fails for a missing file and is_regular_file rules out folders, so "/news" without a
  // slash is refused rather than served.
  if (error || !std::filesystem::is_regular_file(canonical, error) || error ||
      !isInside(root, canonical)) {
    return std::nullopt;
  }
  return canonical;
}

std::string contentTypeFor(const std::filesystem::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
  }};
  // Lower-cased so "PHOTO.JPG" maps like ".jpg"; a name with no extension gives "" and falls to
  // application/octet-stream.
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [known, type] : kTypes) {
    if (extension == known) {
      return std::string(type);
    }
  }
  return "application/octet-stream";
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    return std::nullopt;
  }
  std::ostringstream contents;
  contents << stream.rdbuf();
  // bad() is checked after the copy, so a read error partway through is not returned as a short
  // page.
  if (stream.bad()) {
    return std::nullopt;
  }
  return contents.str();
}

}  // namespace demo
