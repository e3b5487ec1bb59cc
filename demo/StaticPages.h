#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace demo {

// The file under `root` that a request path names, or nothing when the path does not name a
// regular file inside `root`. The path is the decoded one the server hands to its handlers;
// "." and ".." segments, NUL bytes and links that lead out of `root` are refused, so a request
// can never read outside the site folder. A path ending in "/" names its index.html.
std::optional<std::filesystem::path> resolvePage(const std::filesystem::path& root,
                                                 std::string_view requestPath);

// The Content-Type to send for a file, chosen by its extension.
std::string contentTypeFor(const std::filesystem::path& file);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace demo
