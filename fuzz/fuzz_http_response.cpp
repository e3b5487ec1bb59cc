// The end of an HTTP exchange turned into the JSON handler's outcome, and parameters turned
// into form text. The input is three parts split at the first two line breaks:
//   the status as a decimal number (empty or not a number: there was no response),
//   flags: "v" validates the status, "n" means no body, "e" starts a transport error whose
//   text is the rest of the line,
//   the body.
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/http/FormURLEncoding.h"
#include "platform/http/JSONResponseSerialization.h"

using namespace platform;
using fuzz_support::require;

namespace {

struct Exchange {
  std::optional<int> status;
  std::optional<std::string> body;
  std::optional<std::string> transportError;
  bool validate = false;
};

std::string_view takeLine(std::string_view& input) {
  const auto end = input.find('\n');
  const auto line = input.substr(0, end);
  input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  return line;
}

Exchange readExchange(std::string_view input) {
  Exchange exchange;
  const auto statusLine = takeLine(input);
  long long status = 0;
  const auto [end, error] =
      std::from_chars(statusLine.data(), statusLine.data() + statusLine.size(), status);
  if (error == std::errc() && end != statusLine.data())
    exchange.status = static_cast<int>(static_cast<uint32_t>(status));

  const auto flags = takeLine(input);
  const auto errorStart = flags.find('e');
  const auto plainFlags = flags.substr(0, errorStart);
  exchange.validate = plainFlags.find('v') != std::string_view::npos;
  if (errorStart != std::string_view::npos)
    exchange.transportError = std::string(flags.substr(errorStart + 1));
  if (plainFlags.find('n') == std::string_view::npos)
    exchange.body = std::string(input);
  return exchange;
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

// Percent-encoded text holds only the characters that stay and upper-case "%XX" escapes, and
// decodes back to the original.
void checkPercentEncoding(std::string_view text) {
  const auto encoded = percentEncodeFormComponent(text);
  std::string decoded;
  for (size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c == '%') {
      require(i + 2 < encoded.size() && isHex(encoded[i + 1]) && isHex(encoded[i + 2]),
              "an escape has two upper-case hex digits");
      decoded += static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
      i += 2;
    } else {
      const bool stays = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                         c == '/' || c == '?';
      require(stays, "only letters, digits and -._~/? stay unencoded");
      decoded += c;
    }
  }
  require(decoded == text, "percent-encoding decodes back to the original");
}

// The entries a value adds to form text: one per scalar, none for an empty container.
size_t leafCount(const nlohmann::json& value) {
  if (!value.is_structured())
    return 1;
  size_t count = 0;
  for (const auto& element : value)
    count += leafCount(element);
  return count;
}

void checkFormEncoding(const nlohmann::json& parameters) {
  const auto text = formURLEncode(parameters);
  if (!parameters.is_object()) {
    require(text.empty(), "anything but an object gives empty form text");
    return;
  }
  const size_t entries = leafCount(parameters);
  if (entries == 0) {
    require(text.empty(), "an object without scalars gives empty form text");
    return;
  }
  // Keys and values are percent-encoded, so "&" and "=" appear only as separators.
  size_t separators = 0;
  size_t equals = 0;
  for (const char c : text) {
    separators += c == '&';
    equals += c == '=';
  }
  require(separators + 1 == entries, "one form entry per scalar, joined by &");
  require(equals == entries, "every entry is key=value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto exchange = readExchange(fuzz_support::asText(data, size));
  const auto response = serializeJSONResponse(exchange.status, exchange.body,
                                              exchange.transportError, exchange.validate);

  require(response.isSuccess() != (response.error() != nullptr),
          "the outcome is either a value or an error");
  if (exchange.status && !exchange.transportError)
    require(response.statusCode == exchange.status, "the status is kept in the outcome");
  if (exchange.transportError)
    require(!response.isSuccess(), "a transport error fails");
  const bool acceptable = exchange.status && *exchange.status >= 200 && *exchange.status <= 299;
  if (exchange.validate && exchange.status && !acceptable)
    require(!response.isSuccess(), "validation refuses a status outside 200-299");
  const bool noContent = exchange.status && (*exchange.status == 204 || *exchange.status == 205);
  if (noContent && !exchange.transportError)
    require(response.isSuccess() && response.value()->is_null(), "204 and 205 give null");
  if (!noContent && (!exchange.body || exchange.body->empty()))
    require(!response.isSuccess(), "an absent or empty body fails");
  if (const auto* error = response.error())
    require(!error->description.empty(), "an error says what went wrong");

  checkPercentEncoding(exchange.body.value_or(""));
  if (exchange.transportError)
    checkPercentEncoding(*exchange.transportError);

  // A response's value sent back as parameters, and parameters made of the raw parts.
  if (const auto* value = response.value())
    checkFormEncoding(*value);
  nlohmann::json parameters = {{"validate", exchange.validate}};
  if (exchange.status)
    parameters["status"] = *exchange.status;
  if (exchange.body)
    parameters["body"] = *exchange.body;
  if (exchange.transportError)
    parameters["error"] = {{"text", *exchange.transportError}, {"list", {1, 2.5, nullptr}}};
  if (const auto* value = response.value())
    parameters["value"] = *value;
  checkFormEncoding(parameters);
  return 0;
}
