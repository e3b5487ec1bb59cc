#include "support/LoopbackServer.h"

#include <libsoup/soup.h>

#include <stdexcept>

namespace testing_support {

LoopbackServer::LoopbackServer(std::uint16_t port)
    : server_(soup_server_new("server-header", "LoopbackServer", nullptr)) {
  // A null path registers the handler for every path; this is passed as user data, and the
  // destructor disconnects the server so that no request reaches a destroyed object.
  soup_server_add_handler(server_, nullptr, &LoopbackServer::handle, this, nullptr);
  GError* error = nullptr;
  if (!soup_server_listen_local(server_, port, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    // The server is released here because no destructor runs when the constructor throws.
    g_object_unref(server_);
    throw std::runtime_error("LoopbackServer cannot listen on 127.0.0.1:" + std::to_string(port) +
                             ": " + message);
  }
  // With port 0, the bound port is known only from the listening URIs, and the first one is taken.
  GSList* uris = soup_server_get_uris(server_);
  if (uris != nullptr)
    port_ = static_cast<std::uint16_t>(g_uri_get_port(static_cast<GUri*>(uris->data)));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

LoopbackServer::~LoopbackServer() {
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

std::string LoopbackServer::baseURL() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackServer::url(std::string_view path) const {
  return baseURL() + std::string(path);
}

void LoopbackServer::respond(const std::string& path, CannedResponse response) {
  responses_[path] = std::move(response);
}

void LoopbackServer::setDefaultResponse(CannedResponse response) {
  defaultResponse_ = std::move(response);
}

void LoopbackServer::handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                            gpointer data) {
  auto* self = static_cast<LoopbackServer*>(data);
  RecordedRequest request;
  request.method = soup_server_message_get_method(message);
  request.path = path != nullptr ? path : "";
  const char* query = g_uri_get_query(soup_server_message_get_uri(message));
  request.query = query != nullptr ? query : "";
  soup_message_headers_foreach(
      soup_server_message_get_request_headers(message),
      [](const char* name, const char* value, gpointer headers) {
        auto& map = *static_cast<platform::HTTPHeaders*>(headers);
        // emplace refuses a repeated name, and the value is then appended after ", ": two Accept
        // headers a and b give "a, b".
        const auto [it, inserted] = map.emplace(name, value);
        if (!inserted)
          it->second += std::string(", ") + value;
      },
      &request.headers);
  GBytes* body = soup_message_body_flatten(soup_server_message_get_request_body(message));
  gsize size = 0;
  const auto* bytes = static_cast<const char*>(g_bytes_get_data(body, &size));
  // An empty body may give a null data pointer, which is replaced by an empty string of size 0.
  request.body.assign(bytes != nullptr ? bytes : "", size);
  g_bytes_unref(body);

  // Responses are looked up by path alone, so the query plays no part.
  const auto found = self->responses_.find(request.path);
  const CannedResponse& response =
      found != self->responses_.end() ? found->second : self->defaultResponse_;
  // The request is moved only after the lookup that used its path; response refers into the map or
  // the default and stays valid.
  self->requests_.push_back(std::move(request));

  soup_server_message_set_status(message, static_cast<guint>(response.status), nullptr);
  // SOUP_MEMORY_COPY makes libsoup copy the body, so the canned response need not outlive the
  // message.
  soup_server_message_set_response(
      message, response.contentType.empty() ? nullptr : response.contentType.c_str(),
      SOUP_MEMORY_COPY, response.body.data(), response.body.size());
}

bool LoopbackServer::waitFor(const std::function<bool()>& predicate,
                             std::chrono::milliseconds timeout) {
  bool timedOut = false;
  // The timer sets the flag from inside the same loop; without it, a blocking iteration could wait
  // for ever when no other source fires.
  const guint timer = g_timeout_add(
      static_cast<guint>(timeout.count()),
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut);
  while (!predicate() && !timedOut)
    g_main_context_iteration(nullptr, TRUE);
  if (!timedOut)
    g_source_remove(timer);
  // The predicate is checked once more, so true is returned even if it came to hold just as the
  // time ran out.
  return predicate();
}

bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
  return waitFor([this, count] { return requests_.size() >= count; }, timeout);
}

}  // namespace testing_support
