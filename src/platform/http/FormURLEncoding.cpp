/*
 * Turns JSON parameters into form text. formURLEncode passes each top-level member to
 * appendComponents. That function flattens objects and arrays into bracketed keys and emits one
 * percent-encoded key/value pair for each scalar. The pairs are then joined with = and &.
 */
#include "platform/http/FormURLEncoding.h"

#include <utility>
#include <vector>

namespace platform {

namespace {

bool staysUnencoded(unsigned char c) {
  // '/' and '?' stay literal inside values, and a space becomes %20 rather than +.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/' || c == '?';
}

std::string scalarText(const nlohmann::json& value) {
  if (value.is_string())
    return value.get<std::string>();
  // Booleans become 1 and 0. Null becomes the text null, and numbers take their JSON form, such as
  // 2.5.
  if (value.is_boolean())
    return value.get<bool>() ? "1" : "0";
  // Replacing bad UTF-8 keeps a caller's malformed text from throwing here.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void appendComponents(const std::string& key, const nlohmann::json& value,
                      std::vector<std::pair<std::string, std::string>>& components) {
  if (value.is_object()) {
    for (const auto& [member, nested] : value.items()) {
      // Keys are built unencoded and encoded only at a leaf, so {"a":{"b":1}} gives a%5Bb%5D=1,
      // because brackets are percent-encoded.
      appendComponents(key + "[" + member + "]", nested, components);
    }
  } else if (value.is_array()) {
    // An empty array or object adds no pair, so its key does not appear in the output.
    for (const auto& element : value)
      appendComponents(key + "[]", element, components);
  } else {
    components.emplace_back(percentEncodeFormComponent(key),
                            percentEncodeFormComponent(scalarText(value)));
  }
}

}  // namespace

std::string percentEncodeFormComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (staysUnencoded(c)) {
      encoded += ch;
    } else {
      encoded += '%';
      // The high nibble comes first, then the low one, so byte 0xC3 becomes %C3.
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

std::string formURLEncode(const Parameters& parameters) {
  if (!parameters.is_object())
    return {};
  // nlohmann keeps object members in std::string order, which for UTF-8 text is the order
  // of the characters' code points.
  std::vector<std::pair<std::string, std::string>> components;
  for (const auto& [key, value] : parameters.items())
    appendComponents(key, value, components);
  std::string text;
  for (const auto& [key, value] : components) {
    if (!text.empty())
      text += '&';
    text += key;
    text += '=';
    text += value;
  }
  return text;
}

}  // namespace platform
