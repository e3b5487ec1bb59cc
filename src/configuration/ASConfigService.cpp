#include "configuration/ASConfigService.h"

#include <nlohmann/json.hpp>

#include "configuration/Strings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/FileData.h"

namespace {

constexpr std::string_view kDictionaryError =
    "ASConfigService :: readConfigFile :: dictionary error";

}  // namespace

const std::shared_ptr<ASConfigService>& ASConfigService::shared() {
  static const std::shared_ptr<ASConfigService> service = std::make_shared<ASConfigService>();
  return service;
}

ASConfigService::ASConfigService() : config(parser.parse(readConfigFile())) {}

ASConfigParser::Dictionary ASConfigService::readConfigFile() const {
  const auto path = platform::Bundle::main().pathForResource(Strings::File::Name::config,
                                                             Strings::File::Extension::json);
  if (!path)
    return {};

  // A file that exists and cannot be read (a folder, a pipe, a device, an oversized file) is
  // an error; a missing one is not.
  const auto data = platform::readWholeFile(*path).contents;
  if (!data) {
    platform::Console::debugPrint(kDictionaryError);
    return {};
  }

  auto json = nlohmann::json::parse(*data, nullptr, /*allow_exceptions=*/false);
  // A lone value at the top level is a parse failure, as without the fragments option.
  if (json.is_discarded() || !(json.is_object() || json.is_array())) {
    platform::Console::debugPrint(kDictionaryError);
    return {};
  }
  if (!json.is_object())
    return {};

  ASConfigParser::Dictionary dictionary;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string())
      return {};
    dictionary.emplace(key, value.get<std::string>());
  }
  return dictionary;
}
