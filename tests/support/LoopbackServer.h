#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glib.h>

#include "platform/http/HTTPTypes.h"

// libsoup's own declarations, so that users of the server need not include libsoup.
typedef struct _SoupServer SoupServer;                // NOLINT(bugprone-reserved-identifier)
typedef struct _SoupServerMessage SoupServerMessage;  // NOLINT(bugprone-reserved-identifier)

namespace testing_support {

// One request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string path;
  // The raw query text after "?", empty when there is none.
  std::string query;
  // Repeated headers are joined with ", ".
  platform::HTTPHeaders headers;
  std::string body;
};

struct CannedResponse {
  int status = 200;
  // Empty: no Content-Type header.
  std::string contentType = "application/json";
  std::string body = "{}";
};

// An HTTP server on 127.0.0.1 in the test process. It serves on GLib's default main
// context, so the test must run that context (waitFor) for requests to be answered.
class LoopbackServer {
 public:
  // Port 0 lets the system choose one. Throws when the port cannot be bound.
  explicit LoopbackServer(std::uint16_t port = 0);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string baseURL() const;
  // The base address followed by the path ("/api/x").
  std::string url(std::string_view path) const;

  // The answer for requests to exactly this path (without the query).
  void respond(const std::string& path, CannedResponse response);
  // The answer for paths without their own; 200 "{}" application/json unless changed.
  void setDefaultResponse(CannedResponse response);

  const std::vector<RecordedRequest>& requests() const { return requests_; }

  // Runs the default main context until the predicate holds or the time is up; returns
  // whether the predicate holds.
  static bool waitFor(const std::function<bool()>& predicate,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Waits until at least `count` requests have arrived.
  bool waitForRequests(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  static void handle(SoupServer* server, SoupServerMessage* message, const char* path,
                     GHashTable* query, gpointer data);

  SoupServer* server_ = nullptr;
  std::uint16_t port_ = 0;
  std::map<std::string, CannedResponse> responses_;
  CannedResponse defaultResponse_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace testing_support
