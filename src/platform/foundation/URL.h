#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A URL made from text the way Foundation's URL(string:) does: the text must be a complete
// RFC 3986 URI reference, and it is kept exactly as given.
class URL {
 public:
  // No URL for empty text or text that does not parse (a blank, a stray "%", ...).
  static std::optional<URL> fromString(std::string_view text);
  // A URL from an address a web engine hands over, which may hold characters a URI may not
  // ("|", "^", "{", "}", "[", "]", "\\", the backtick, a blank): they are percent-encoded
  // first, as Foundation's URL(string:encodingInvalidCharacters:) does, so that every address
  // the engine follows is a URL. Existing escapes stay; no URL only for text that still does
  // not parse.
  static std::optional<URL> fromStringEncodingInvalidCharacters(std::string_view text);

  const std::string& absoluteString() const { return text_; }
  // Absent when the URL has no authority part (a "mailto:" address) or an empty host.
  const std::optional<std::string>& host() const { return host_; }
  // Lower-cased scheme, empty for a relative reference.
  const std::string& scheme() const { return scheme_; }
  // Whether the URL names a web page: an http or https address.
  bool isWebAddress() const { return scheme_ == "http" || scheme_ == "https"; }

  friend bool operator==(const URL& a, const URL& b) { return a.text_ == b.text_; }

 private:
  URL() = default;
  std::string text_;
  std::string scheme_;
  std::optional<std::string> host_;
};

}  // namespace platform
