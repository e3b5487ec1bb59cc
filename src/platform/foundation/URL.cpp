#include "platform/foundation/URL.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::string rangeText(const UriTextRangeA& range) {
  if (range.first == nullptr || range.afterLast == nullptr)
    return {};
  return std::string(range.first, range.afterLast);
}

bool isHexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The characters RFC 3986 allows outside IP literals: unreserved, the sub-delimiters and the
// general delimiters but for the brackets.
bool isAllowedAnywhere(char c) {
  if (std::isalnum(static_cast<unsigned char>(c)) != 0)
    return true;
  return std::string_view("-._~!$&'()*+,;=:/?#@").find(c) != std::string_view::npos;
}

void appendEscaped(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

std::string encodingInvalidCharacters(std::string_view text) {
  // Brackets are kept only in the authority, where they enclose an IPv6 literal.
  const std::size_t schemeEnd = text.find(':');
  std::size_t authorityBegin = std::string_view::npos;
  std::size_t authorityEnd = std::string_view::npos;
  const std::size_t afterScheme = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 1;
  if (text.substr(afterScheme, 2) == "//") {
    authorityBegin = afterScheme + 2;
    authorityEnd = text.find_first_of("/?#", authorityBegin);
    if (authorityEnd == std::string_view::npos)
      authorityEnd = text.size();
  }
  std::string out;
  out.reserve(text.size());
  bool inFragment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool inAuthority =
        authorityBegin != std::string_view::npos && i >= authorityBegin && i < authorityEnd;
    if (c == '%') {
      const bool isEscape =
          i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]);
      if (isEscape)
        out += c;
      else
        appendEscaped(out, c);
    } else if (c == '#') {
      // Only the first "#" starts the fragment; a later one is part of it.
      if (inFragment)
        appendEscaped(out, c);
      else
        out += c;
      inFragment = true;
    } else if (((c == '[' || c == ']') && inAuthority) || isAllowedAnywhere(c)) {
      out += c;
    } else {
      appendEscaped(out, c);
    }
  }
  return out;
}

}  // namespace

std::optional<URL> URL::fromStringEncodingInvalidCharacters(std::string_view text) {
  if (auto url = fromString(text))
    return url;
  return fromString(encodingInvalidCharacters(text));
}

std::optional<URL> URL::fromString(std::string_view text) {
  if (text.empty())
    return std::nullopt;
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
  if (!host.empty())
    url.host_ = std::move(host);
  uriFreeUriMembersA(&uri);
  return url;
}

}  // namespace platform
