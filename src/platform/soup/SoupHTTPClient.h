#pragma once

#include <libsoup/soup.h>

#include <memory>

#include "platform/glib/GObjectPtr.h"
#include "platform/http/HTTPClient.h"
#include "platform/soup/SoupCookieStorage.h"

namespace platform::soup {

// The HTTP client on a SoupSession with a cookie jar and no cache. HTTPClient::defaultClient()
// is one of these; tests make their own to choose the default headers.
class SoupHTTPClient final : public HTTPClient {
 public:
  explicit SoupHTTPClient(HTTPHeaders defaultHeaders);

  std::shared_ptr<HTTPCookieStorage> cookieStorage() override;
  std::shared_ptr<DataRequest> request(const URL& url, HTTPMethod method,
                                       const Parameters& parameters, ParameterEncoding encoding,
                                       const HTTPHeaders& headers) override;
  const HTTPHeaders& defaultHeaders() const override { return defaultHeaders_; }
  // The session beneath. Tests watch its queue to know when every exchange has ended, and
  // shorten its time-out to see a silent server give up without waiting a minute.
  SoupSession* session() const { return session_.get(); }

 private:
  glib::GObjectPtr<SoupSession> session_;
  std::shared_ptr<SoupCookieStorage> cookieStorage_;
  HTTPHeaders defaultHeaders_;
};

}  // namespace platform::soup
