#include "platform/soup/SoupDataRequest.h"

#include <strings.h>

#include "platform/foundation/DispatchQueue.h"
#include "platform/http/JSONResponseSerialization.h"
#include "platform/soup/HTTPURI.h"

namespace platform::soup {

namespace {

// These go with the body: libsoup counts its length, and the content type is set with it.
bool isBodyFramingHeader(const std::string& name) {
  return strcasecmp(name.c_str(), "Content-Length") == 0 ||
         strcasecmp(name.c_str(), "Content-Type") == 0;
}

// libsoup refuses such a header with a warning; it would break the request's framing.
bool isSendableHeader(const std::string& name, const std::string& value) {
  return !name.empty() && name.find_first_of(":\r\n") == std::string::npos &&
         value.find_first_of("\r\n") == std::string::npos;
}

// libsoup sends only to http and https addresses with a host.
bool isSendableURI(GUri* uri) {
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  return scheme != nullptr &&
         (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
         host != nullptr && *host != '\0';
}

}  // namespace

std::shared_ptr<SoupDataRequest> SoupDataRequest::start(SoupSession* session,
                                                        const EncodedRequest& request) {
  std::shared_ptr<SoupDataRequest> dataRequest(new SoupDataRequest());
  dataRequest->send(session, request);
  return dataRequest;
}

void SoupDataRequest::send(SoupSession* session, const EncodedRequest& request) {
  if (const GUriPtr uri = parseHTTPURI(request.url); uri && isSendableURI(uri.get())) {
    message_.reset(soup_message_new_from_uri(request.method.c_str(), uri.get()));
  }
  if (!message_) {
    // The exchange still ends on the main loop, as a sent one would.
    DispatchQueue::main().async([self = shared_from_this()]() {
      self->finish(Outcome{std::nullopt, std::nullopt, "unsupported URL"});
    });
    return;
  }

  SoupMessageHeaders* headers = soup_message_get_request_headers(message_.get());
  if (request.body) {
    const auto found = request.headers.find("Content-Type");
    const std::string contentType =
        found != request.headers.end() && isSendableHeader(found->first, found->second)
            ? found->second
            : "application/octet-stream";
    GBytes* body = g_bytes_new(request.body->data(), request.body->size());
    soup_message_set_request_body_from_bytes(message_.get(), contentType.c_str(), body);
    g_bytes_unref(body);
  }
  for (const auto& [name, value] : request.headers) {
    if ((isBodyFramingHeader(name) && request.body) || !isSendableHeader(name, value))
      continue;
    soup_message_headers_replace(headers, name.c_str(), value.c_str());
  }

  // The callback's reference keeps this request alive while the exchange runs.
  soup_session_send_and_read_async(session, message_.get(), G_PRIORITY_DEFAULT, nullptr,
                                   &SoupDataRequest::onSent,
                                   new std::shared_ptr<SoupDataRequest>(shared_from_this()));
}

void SoupDataRequest::onSent(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<std::shared_ptr<SoupDataRequest>> self(
      static_cast<std::shared_ptr<SoupDataRequest>*>(data));
  Outcome outcome;
  GError* error = nullptr;
  GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
  const guint status = soup_message_get_status((*self)->message_.get());
  if (status != SOUP_STATUS_NONE)
    outcome.status = static_cast<int>(status);
  if (error != nullptr) {
    outcome.transportError = error->message;
    g_error_free(error);
  }
  if (body != nullptr) {
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(body, &size));
    outcome.body = std::string(bytes != nullptr ? bytes : "", size);
    g_bytes_unref(body);
  }
  (*self)->finish(std::move(outcome));
}

void SoupDataRequest::finish(Outcome outcome) {
  outcome_ = std::move(outcome);
  // A handler may attach another one; that one is called on a later turn of the loop.
  std::vector<Handler> handlers;
  handlers.swap(handlers_);
  const JSONResponse response = jsonResponse();
  for (const Handler& handler : handlers)
    handler(response);
}

DataRequest& SoupDataRequest::validate() {
  validateStatus_ = true;
  return *this;
}

void SoupDataRequest::responseJSON(std::function<void(const JSONResponse&)> handler) {
  if (!handler)
    return;
  if (!outcome_) {
    handlers_.push_back(std::move(handler));
    return;
  }
  // The exchange is over: the handler still runs on the main loop, never inside this call.
  DispatchQueue::main().async([self = shared_from_this(), handler = std::move(handler)]() {
    handler(self->jsonResponse());
  });
}

JSONResponse SoupDataRequest::jsonResponse() const {
  return serializeJSONResponse(outcome_->status, outcome_->body, outcome_->transportError,
                               validateStatus_);
}

}  // namespace platform::soup
