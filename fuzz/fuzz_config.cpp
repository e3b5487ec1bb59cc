// The configuration file as the app reads it at start: any bytes as the bundle's
// Config.json, read and parsed by a new configuration service.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "configuration/ASConfigService.h"

using fuzz_support::require;

namespace {

std::filesystem::path configPath;

// What the file should give, read independently: an object whose every value is text is
// used, anything else gives the empty configuration.
std::optional<nlohmann::json> usableDictionary(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object())
    return std::nullopt;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string())
      return std::nullopt;
  }
  return json;
}

std::optional<std::string> textOf(const std::optional<nlohmann::json>& dictionary,
                                  const char* key) {
  if (!dictionary || !dictionary->contains(key))
    return std::nullopt;
  return dictionary->at(key).get<std::string>();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz_support::silenceStandardOutput();
  configPath = fuzz_support::makeTemporaryBundle(/*withProjectResources=*/false) / "Config.json";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = fuzz_support::asText(data, size);
  {
    std::ofstream out(configPath, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  const ASConfigService service;
  const auto baseURL = service.baseURL();
  const auto homeHost = service.baseUrlHomeHost();
  const auto push = service.pushNotificationsEnabled();

  const auto dictionary = usableDictionary(text);
  const auto baseText = textOf(dictionary, "base_url");
  const auto expectedURL = platform::URL::fromString(baseText.value_or(""));
  require(baseURL.has_value() == expectedURL.has_value(),
          "the base address is there exactly when the file's text parses as one");
  if (baseURL)
    require(baseURL->absoluteString() == *baseText, "the base address keeps the file's text");
  require(homeHost == textOf(dictionary, "base_url_home_host"),
          "the home host is the file's text when given");
  require(push == (textOf(dictionary, "push_notifications_enabled") == "true"),
          "push notifications are on only for the text \"true\"");
  return 0;
}
