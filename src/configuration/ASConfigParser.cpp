/*
 * Maps three keys of the configuration dictionary onto an ASConfig, reading a missing key as
 * absent or, for the push flag, as false.
 */
#include "configuration/ASConfigParser.h"

#include "configuration/Strings.h"

std::shared_ptr<ASConfig> ASConfigParser::parse(const Dictionary& dictionary) const {
  // Yields a pointer into the dictionary, or nullptr when the key is missing, so a missing key is
  // told apart from an empty value.
  const auto value = [&dictionary](std::string_view key) -> const std::string* {
    const auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : &it->second;
  };

  const std::string* baseUrlText = value(Strings::DictionaryKey::baseUrl);
  auto baseURL = platform::URL::fromString(baseUrlText ? *baseUrlText : Strings::empty);

  const std::string* pushText = value(Strings::DictionaryKey::pushNotificationsEnabled);
  // Only the exact text "true" turns push on: "True", "1" or a missing key all give false.
  const bool pushNotificationsEnabled = pushText && *pushText == Strings::BoolValue::trueValue;

  std::optional<std::string> baseUrlHomeHost;
  if (const std::string* homeHost = value(Strings::DictionaryKey::baseUrlHomeHost)) {
    baseUrlHomeHost = *homeHost;
  }
  return std::make_shared<ASConfig>(std::move(baseURL), pushNotificationsEnabled,
                                    std::move(baseUrlHomeHost));
}
