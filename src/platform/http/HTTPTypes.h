#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace platform {

enum class HTTPMethod { get, head, post, put, patch, del };

// How parameters go into a request: JSON (compact body) or form (URL) encoding.
enum class ParameterEncoding { json, url };

// Names compare without regard to letter case, as HTTP header names do.
struct CaseInsensitiveLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using HTTPHeaders = std::map<std::string, std::string, CaseInsensitiveLess>;

// Request parameters: a JSON object whose members become the body (or the query).
using Parameters = nlohmann::json;

struct HTTPError {
  std::string description;
};

// The outcome of a JSON response handling: the parsed value (null for 204/205) or an error.
struct JSONResponse {
  std::optional<int> statusCode;
  std::variant<nlohmann::json, HTTPError> result;

  bool isSuccess() const { return std::holds_alternative<nlohmann::json>(result); }
  const nlohmann::json* value() const { return std::get_if<nlohmann::json>(&result); }
  const HTTPError* error() const { return std::get_if<HTTPError>(&result); }
};

}  // namespace platform
