/*
 * Builds the wire form of a request: the method name, the address, the caller's headers with the
 * defaults filled in, and the parameters. encodeRequest places the parameters in a JSON body, a
 * query string or a form body, depending on the encoding and the method.
 */
#include "platform/http/RequestEncoding.h"

#include <algorithm>

#include "platform/http/FormURLEncoding.h"

namespace platform {

namespace {

constexpr const char* kContentType = "Content-Type";

bool encodesParametersInURL(HTTPMethod method) {
  return method == HTTPMethod::get || method == HTTPMethod::head || method == HTTPMethod::del;
}

// Adds the query before any fragment, after a query the address already has.
std::string appendingQuery(const std::string& url, const std::string& query) {
  const std::size_t fragment = std::min(url.find('#'), url.size());
  std::string result = url.substr(0, fragment);
  result += result.find('?') == std::string::npos ? '?' : '&';
  result += query;
  result += url.substr(fragment);
  return result;
}

}  // namespace

std::string_view methodName(HTTPMethod method) {
  switch (method) {
    case HTTPMethod::get:
      return "GET";
    case HTTPMethod::head:
      return "HEAD";
    case HTTPMethod::post:
      return "POST";
    case HTTPMethod::put:
      return "PUT";
    case HTTPMethod::patch:
      return "PATCH";
    case HTTPMethod::del:
      return "DELETE";
  }
  // Reached only for a value outside the enumeration.
  return "GET";
}

EncodedRequest encodeRequest(const URL& url, HTTPMethod method, const Parameters& parameters,
                             ParameterEncoding encoding, const HTTPHeaders& headers,
                             const HTTPHeaders& defaultHeaders) {
  EncodedRequest request{std::string(methodName(method)), url.absoluteString(), headers, {}};
  // emplace keeps a caller's header, spelled as the caller spelled it.
  for (const auto& [name, value] : defaultHeaders)
    request.headers.emplace(name, value);

  // Null parameters add no body, no query and no Content-Type.
  if (parameters.is_null())
    return request;
  if (encoding == ParameterEncoding::json) {
    request.body = parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // emplace keeps a caller's own Content-Type, whatever its letter case.
    request.headers.emplace(kContentType, "application/json");
  } else if (encodesParametersInURL(method)) {
    // An empty object, or anything that is not an object, adds no query, so the address stays
    // unchanged.
    if (parameters.is_object() && !parameters.empty()) {
      request.url = appendingQuery(request.url, formURLEncode(parameters));
    }
  } else {
    // Methods that carry a body get form text here. A non-object gives an empty body that still
    // carries the form Content-Type.
    request.body = formURLEncode(parameters);
    request.headers.emplace(kContentType, "application/x-www-form-urlencoded; charset=utf-8");
  }
  return request;
}

}  // namespace platform
