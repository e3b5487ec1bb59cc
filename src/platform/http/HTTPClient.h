#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/URL.h"
#include "platform/http/HTTPTypes.h"

namespace platform {

// The process's shared cookie storage: the HTTP client adds the cookies that domain- and
// path-match a request's address to that request.
class HTTPCookieStorage {
 public:
  virtual ~HTTPCookieStorage() = default;
  // Stores the cookies for the address, as the storage's own rules allow.
  virtual void setCookies(const std::vector<HTTPCookie>& cookies, const URL& url,
                          const std::optional<URL>& mainDocumentURL) = 0;
  // The cookies a request to the address would carry.
  virtual std::vector<HTTPCookie> cookies(const URL& url) const = 0;
};

// One request, started as soon as it is made.
class DataRequest {
 public:
  virtual ~DataRequest() = default;
  // Makes a status outside 200-299 a failure that names the status.
  virtual DataRequest& validate() = 0;
  // Calls the handler on the main queue once the exchange has ended: a transport error is a
  // failure; 204 or 205 a success with null; an empty body a failure; otherwise the body
  // parsed as JSON with fragments allowed, or a failure when it does not parse.
  virtual void responseJSON(std::function<void(const JSONResponse&)> handler) = 0;
};

// The one process-wide HTTP client. Every request carries its default headers.
class HTTPClient {
 public:
  static HTTPClient& defaultClient();

  virtual ~HTTPClient() = default;
  // Absent when the client keeps no cookies.
  virtual std::shared_ptr<HTTPCookieStorage> cookieStorage() = 0;
  virtual std::shared_ptr<DataRequest> request(const URL& url, HTTPMethod method,
                                               const Parameters& parameters,
                                               ParameterEncoding encoding,
                                               const HTTPHeaders& headers) = 0;
  virtual const HTTPHeaders& defaultHeaders() const = 0;
};

// The default headers: "Accept-Encoding", "Accept-Language" from up to six preferred
// languages, and a "User-Agent" built from the bundle's info settings.
HTTPHeaders makeDefaultHTTPHeaders(const std::vector<std::string>& preferredLanguages);
// The user's preferred languages, most preferred first ("de-CH", "en").
std::vector<std::string> preferredLanguages();

}  // namespace platform
