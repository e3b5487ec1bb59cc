#pragma once

#include <optional>
#include <string>

#include "platform/http/HTTPTypes.h"

namespace platform {

// Turns the end of an exchange into the JSON handler's outcome, in this order: a transport
// error fails; with validation, a status outside 200-299 fails naming the status; status 204
// or 205 succeeds with null whatever the body; an absent or empty body fails; otherwise the
// body must parse as one JSON value of any kind. The status is kept in the outcome whenever
// there was a response.
JSONResponse serializeJSONResponse(std::optional<int> status,
                                   const std::optional<std::string>& body,
                                   const std::optional<std::string>& transportError,
                                   bool validateStatus);

}  // namespace platform
