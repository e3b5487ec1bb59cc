/*
 * Maps one exchange's status, body and transport error to a JSONResponse by checking each case in
 * turn. The body is parsed with a nesting limit that a parser callback enforces.
 */
#include "platform/http/JSONResponseSerialization.h"

namespace platform {

namespace {

// Deeper bodies are refused so that a hostile server cannot make later recursive walks of
// the value (dumping, comparing, destroying) exhaust the stack.
constexpr int kMaximumNestingDepth = 512;

JSONResponse failure(std::optional<int> status, std::string description) {
  return JSONResponse{status, HTTPError{std::move(description)}};
}

}  // namespace

JSONResponse serializeJSONResponse(std::optional<int> status,
                                   const std::optional<std::string>& body,
                                   const std::optional<std::string>& transportError,
                                   bool validateStatus) {
  if (transportError)
    return failure(status, "The request failed: " + *transportError);
  // When the status is absent, validation is skipped even if validateStatus is set.
  if (validateStatus && status && (*status < 200 || *status > 299)) {
    return failure(status,
                   "Response status code was unacceptable: " + std::to_string(*status) + ".");
  }
  // These statuses succeed with null before the body is looked at.
  if (status && (*status == 204 || *status == 205))
    return JSONResponse{status, nullptr};
  if (!body || body->empty()) {
    return failure(status, "Response could not be serialized, input data was nil or zero length.");
  }

  bool tooDeep = false;
  const auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                     nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= kMaximumNestingDepth) {
      tooDeep = true;
    }
    // Once tooDeep is set, every later event returns false, so the parser discards values instead
    // of throwing. That is why tooDeep is checked after parse returns.
    return !tooDeep;
  };
  try {
    auto value = nlohmann::json::parse(*body, limitDepth);
    if (tooDeep) {
      return failure(status, "JSON could not be serialized: nesting deeper than " +
                                 std::to_string(kMaximumNestingDepth) + " levels.");
    }
    return JSONResponse{status, std::move(value)};
  } catch (const nlohmann::json::exception& error) {
    return failure(status, std::string("JSON could not be serialized: ") + error.what());
  }
}

}  // namespace platform
