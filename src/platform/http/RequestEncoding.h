#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/URL.h"
#include "platform/http/HTTPTypes.h"

namespace platform {

// A request as it goes on the wire: the final address, the headers and the body.
struct EncodedRequest {
  std::string method;
  std::string url;
  HTTPHeaders headers;
  // Absent when the request has no body.
  std::optional<std::string> body;
};

// "GET", "POST", ...
std::string_view methodName(HTTPMethod method);

// Puts the parameters into the request the way the encoding says and merges the headers:
// the caller's headers win over the defaults, and a content type is added only when the
// caller set none. Null parameters add nothing. Form encoding puts the parameters into the
// query for GET, HEAD and DELETE (only when there are any) and into the body otherwise.
EncodedRequest encodeRequest(const URL& url, HTTPMethod method, const Parameters& parameters,
                             ParameterEncoding encoding, const HTTPHeaders& headers,
                             const HTTPHeaders& defaultHeaders);

}  // namespace platform
