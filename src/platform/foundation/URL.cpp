#include "platform/foundation/URL.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::string rangeText(const UriTextRangeA& range) {
  if (range.first == nullptr || range.afterLast == nullptr) return {};
  return std::string(range.first, range.afterLast);
}

}  // namespace

std::optional<URL> URL::fromString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string owned(text);
  UriUriA uri;
  const char* errorPos = nullptr;
  // The whole text must be one URI reference; uriparser stops at the first bad character.
  if (uriParseSingleUriExA(&uri, owned.data(), owned.data() + owned.size(), &errorPos) !=
      URI_SUCCESS) {
    return std::nullopt;
  }
  URL url;
  url.text_ = owned;
  url.scheme_ = rangeText(uri.scheme);
  std::transform(url.scheme_.begin(), url.scheme_.end(), url.scheme_.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string host = rangeText(uri.hostText);
  // uriparser leaves hostText unset without an authority ("mailto:a@b"); an empty
  // authority ("file:///tmp") has no host either.
  if (!host.empty()) url.host_ = std::move(host);
  uriFreeUriMembersA(&uri);
  return url;
}

}  // namespace platform
