#include "platform/soup/SoupHTTPClient.h"

#include "platform/http/RequestEncoding.h"
#include "platform/soup/SoupDataRequest.h"

namespace platform {

HTTPClient& HTTPClient::defaultClient() {
  // Never destroyed: requests may still be in flight while the process exits.
  static auto* client = new soup::SoupHTTPClient(makeDefaultHTTPHeaders(preferredLanguages()));
  return *client;
}

namespace soup {

namespace {

// A plain URL request gives up after 60 seconds without progress.
constexpr guint kTimeoutSeconds = 60;

}  // namespace

SoupHTTPClient::SoupHTTPClient(HTTPHeaders defaultHeaders)
    // No user agent or language of the session's own: every message carries ours.
    : session_(soup_session_new_with_options("timeout", kTimeoutSeconds, nullptr)),
      cookieStorage_(std::make_shared<SoupCookieStorage>()),
      defaultHeaders_(std::move(defaultHeaders)) {
  soup_session_add_feature(session_.get(), SOUP_SESSION_FEATURE(cookieStorage_->jar()));
}

std::shared_ptr<HTTPCookieStorage> SoupHTTPClient::cookieStorage() {
  return cookieStorage_;
}

std::shared_ptr<DataRequest> SoupHTTPClient::request(const URL& url, HTTPMethod method,
                                                     const Parameters& parameters,
                                                     ParameterEncoding encoding,
                                                     const HTTPHeaders& headers) {
  return SoupDataRequest::start(
      session_.get(), encodeRequest(url, method, parameters, encoding, headers, defaultHeaders_));
}

}  // namespace soup

}  // namespace platform
