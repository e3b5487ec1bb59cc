// Registrations against a server that misbehaves: each failure is printed once, nothing
// crashes, and the app keeps deciding navigations and registering once the server is well.
#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/glib/GObjectPtr.h"
#include "platform/push/OneSignal.h"
#include "support/LoopbackServer.h"
#include "support/WebShellHarness.h"
#include "wire/ConsoleCapture.h"
#include "wire/SessionQueueWatch.h"
#include "wire/WireTestHelpers.h"

namespace {

using wire_testing::kBuiltInPort;
using wire_testing::kPlayerId;
using wire_testing::kRegisterPath;
using namespace std::string_literals;
using platform::HTTPCookie;
using platform::glib::GObjectPtr;
using testing::HasSubstr;
using testing::StartsWith;
using testing_support::LoopbackServer;
using testing_support::WebShellHarness;
using wire_testing::ConsoleCapture;
using wire_testing::SessionQueueWatch;

// Whether the bytes hold a whole HTTP request: the header block and as much body as its
// Content-Length announces.
bool isCompleteRequest(const std::string& received) {
  const auto headerEnd = received.find("\r\n\r\n");
  if (headerEnd == std::string::npos)
    return false;
  std::string head = received.substr(0, headerEnd);
  std::transform(head.begin(), head.end(), head.begin(), [](char c) { return g_ascii_tolower(c); });
  std::size_t length = 0;
  if (const auto field = head.find("\r\ncontent-length:"); field != std::string::npos)
    length = std::strtoul(head.c_str() + field + 17, nullptr, 10);
  return received.size() >= headerEnd + 4 + length;
}

// What the raw listener does once a request has arrived whole.
enum class RawReply {
  never,          // keeps the connection open and says nothing
  closeMidBody,   // headers announcing 100 bytes, 10 of them, then the end
  closeSilently,  // closes without a byte
  notHTTP,        // bytes of another protocol, then the end
};

// A TCP listener on the built-in address that speaks no HTTP of its own. It runs on the main
// loop like the app, reads each request to its end and then answers as told.
class RawListener {
 public:
  explicit RawListener(RawReply reply)
      : reply_(reply), service_(g_socket_service_new()), cancellable_(g_cancellable_new()) {
    GObjectPtr<GSocketAddress> address(
        g_inet_socket_address_new_from_string("127.0.0.1", kBuiltInPort));
    GError* error = nullptr;
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(),
                                       G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr,
                                       nullptr, &error)) {
      const std::string message = error->message;
      g_error_free(error);
      throw std::runtime_error("RawListener cannot listen on 127.0.0.1:" +
                               std::to_string(kBuiltInPort) + ": " + message);
    }
    g_signal_connect(service_.get(), "incoming", G_CALLBACK(&RawListener::onIncoming), this);
    g_socket_service_start(service_.get());
  }

  ~RawListener() {
    g_cancellable_cancel(cancellable_.get());
    g_socket_service_stop(service_.get());
    g_socket_listener_close(G_SOCKET_LISTENER(service_.get()));
    g_signal_handlers_disconnect_by_data(service_.get(), this);
    // The client sees the end of every connection still open; a read still pending ends
    // with the cancellation on a later turn of the loop, on its own copy of the connection.
    for (const auto& connection : connections_)
      g_socket_close(g_socket_connection_get_socket(connection->stream.get()), nullptr);
  }
  RawListener(const RawListener&) = delete;
  RawListener& operator=(const RawListener&) = delete;

  std::size_t requestsRead() const { return requestsRead_; }

 private:
  struct Connection {
    GObjectPtr<GSocketConnection> stream;
    std::string received;
    char buffer[4096];
  };
  // What a pending read holds: its connection, and the listener unless it was cancelled.
  struct PendingRead {
    RawListener* owner;
    std::shared_ptr<Connection> connection;
  };

  static gboolean onIncoming(GSocketService*, GSocketConnection* stream, GObject*, gpointer data) {
    auto* self = static_cast<RawListener*>(data);
    auto connection = std::make_shared<Connection>();
    connection->stream.reset(G_SOCKET_CONNECTION(g_object_ref(stream)));
    self->connections_.push_back(connection);
    self->readMore(connection);
    return TRUE;
  }

  void readMore(const std::shared_ptr<Connection>& connection) {
    g_input_stream_read_async(g_io_stream_get_input_stream(G_IO_STREAM(connection->stream.get())),
                              connection->buffer, sizeof connection->buffer, G_PRIORITY_DEFAULT,
                              cancellable_.get(), &RawListener::onRead,
                              new PendingRead{this, connection});
  }

  static void onRead(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<PendingRead> pending(static_cast<PendingRead*>(data));
    GError* error = nullptr;
    const gssize count = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &error);
    if (error != nullptr) {
      // Cancelled because the listener is gone, or the client gave up.
      g_error_free(error);
      return;
    }
    if (count == 0)
      return;
    Connection& connection = *pending->connection;
    connection.received.append(connection.buffer, static_cast<std::size_t>(count));
    if (!isCompleteRequest(connection.received)) {
      pending->owner->readMore(pending->connection);
      return;
    }
    ++pending->owner->requestsRead_;
    pending->owner->answer(connection);
  }

  void answer(Connection& connection) {
    std::string reply;
    switch (reply_) {
      case RawReply::never:
        return;
      case RawReply::closeMidBody:
        reply =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n"
            R"({"status":)";
        break;
      case RawReply::closeSilently:
        break;
      case RawReply::notHTTP:
        reply = "SSH-2.0-OpenSSH_9.2p1\r\n\x16\x03\x01\x00\xff\x00\x01\xfc\r\n\r\n"s;
        break;
    }
    GIOStream* stream = G_IO_STREAM(connection.stream.get());
    g_output_stream_write_all(g_io_stream_get_output_stream(stream), reply.data(), reply.size(),
                              nullptr, nullptr, nullptr);
    g_io_stream_close(stream, nullptr, nullptr);
  }

  RawReply reply_;
  GObjectPtr<GSocketService> service_;
  GObjectPtr<GCancellable> cancellable_;
  std::vector<std::shared_ptr<Connection>> connections_;
  std::size_t requestsRead_ = 0;
};

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One navigation page with the session cookie and a push client that has its id; the test
// makes the server misbehave and checks what the app prints and that it recovers.
class RegistrationFaultsTest : public testing::Test {
 protected:
  RegistrationFaultsTest() {
    platform::OneSignal::state().started = true;
    platform::OneSignal::state().playerId = kPlayerId;
    // The first page's own decision finds no session yet.
    harness.backend().cookies.clear();
    harness.showInitialScene();
    WebShellHarness::drain();
    HTTPCookie session;
    session.name = "PHPSESSID";
    session.value = "abc123";
    session.domain = "127.0.0.1";
    session.path = "/";
    harness.backend().cookies = {session};
  }

  // A link inside the site. It must be decided before the call returns, whatever the
  // registrations still running are doing; its own registration follows on the main loop.
  void navigateOnce() {
    auto& engine = harness.pageEngine(harness.root);
    const std::size_t before = engine.decisions().size();
    engine.activateLink("https://intranet.test/news");
    ASSERT_EQ(engine.decisions().size(), before + 1);
    EXPECT_EQ(engine.decisions().back(), platform::WKNavigationActionPolicy::allow);
  }

  // Runs the main loop until `count` registrations have ended since the test began.
  void waitForRegistrations(std::size_t count) {
    ASSERT_TRUE(queue.waitForEnded(count)) << queue.ended() << " of " << count << " ended";
  }

  // Each printed line is one failure of the transport.
  void expectTransportFailureLines(std::size_t count) {
    const std::string printed = console.text();
    ASSERT_EQ(lineCount(printed), count) << printed;
    std::size_t start = 0;
    for (std::size_t line = 0; line < count; ++line) {
      const std::size_t end = printed.find('\n', start);
      EXPECT_THAT(printed.substr(start, end - start), StartsWith("The request failed: "));
      start = end + 1;
    }
  }

  // After the fault, the server at the built-in address is well again: a new decision is
  // made at once and its registration reaches the server, with nothing more printed.
  void expectRecoveryOn(LoopbackServer& server) {
    server.respond(kRegisterPath, {200, "application/json", R"({"status":"ok"})"});
    const std::string printedBefore = console.text();
    const std::size_t seen = server.requests().size();
    const std::size_t ended = queue.ended();
    navigateOnce();
    ASSERT_TRUE(server.waitForRequests(seen + 1));
    waitForRegistrations(ended + 1);
    ASSERT_EQ(server.requests().size(), seen + 1);
    const auto& request = server.requests().back();
    EXPECT_EQ(request.path, kRegisterPath);
    EXPECT_EQ(request.body, std::string(R"({"player-id":")") + kPlayerId + "\"}");
    EXPECT_EQ(request.headers.at("Cookie"), "PHPSESSID=abc123");
    EXPECT_EQ(console.text(), printedBefore);
  }

  WebShellHarness harness;
  ConsoleCapture console;
  SessionQueueWatch queue;
};

TEST_F(RegistrationFaultsTest, RefusedConnectionsPrintOneLinePerRegistration) {
  // Nothing listens on the built-in address.
  constexpr std::size_t kRegistrations = 3;
  for (std::size_t i = 0; i < kRegistrations; ++i)
    navigateOnce();
  waitForRegistrations(kRegistrations);
  expectTransportFailureLines(kRegistrations);

  LoopbackServer server(kBuiltInPort);
  expectRecoveryOn(server);
  expectTransportFailureLines(kRegistrations);
}

TEST_F(RegistrationFaultsTest, SilentServerTimesOutWhileNavigationGoesOn) {
  // The product waits 60 seconds; the shortest time-out libsoup takes is one.
  const wire_testing::ScopedSessionTimeout timeout(std::chrono::seconds(1));
  {
    RawListener listener(RawReply::never);
    navigateOnce();
    ASSERT_TRUE(LoopbackServer::waitFor([&] { return listener.requestsRead() == 1; }));
    // The server holds the first registration; the next decision is still made at once.
    navigateOnce();
    waitForRegistrations(2);
    EXPECT_EQ(listener.requestsRead(), 2u);
  }
  expectTransportFailureLines(2);
  EXPECT_THAT(console.text(), HasSubstr("timed out"));

  LoopbackServer server(kBuiltInPort);
  expectRecoveryOn(server);
}

struct RawReplyCase {
  const char* name;
  RawReply reply;
};

void PrintTo(const RawReplyCase& c, std::ostream* os) {
  *os << c.name;
}

class RegistrationFaultsRawReplyTest : public RegistrationFaultsTest,
                                       public testing::WithParamInterface<RawReplyCase> {};

TEST_P(RegistrationFaultsRawReplyTest, BrokenAnswerPrintsAnError) {
  {
    RawListener listener(GetParam().reply);
    navigateOnce();
    waitForRegistrations(1);
    // A request that may have reached the server is not sent again.
    EXPECT_EQ(listener.requestsRead(), 1u);
  }
  expectTransportFailureLines(1);

  LoopbackServer server(kBuiltInPort);
  expectRecoveryOn(server);
}

INSTANTIATE_TEST_SUITE_P(Replies, RegistrationFaultsRawReplyTest,
                         testing::Values(RawReplyCase{"CloseMidBody", RawReply::closeMidBody},
                                         RawReplyCase{"CloseSilently", RawReply::closeSilently},
                                         RawReplyCase{"NotHTTP", RawReply::notHTTP}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body that status 200 delivers: whether it is JSON decides whether anything is printed.
struct BodyCase {
  const char* name;
  std::string contentType;
  std::string body;
  bool fails;
};

void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.name;
}

class RegistrationFaultsBodyTest : public RegistrationFaultsTest,
                                   public testing::WithParamInterface<BodyCase> {};

TEST_P(RegistrationFaultsBodyTest, OnlyJsonPassesQuietly) {
  const auto& c = GetParam();
  LoopbackServer server(kBuiltInPort);
  server.respond(kRegisterPath, {200, c.contentType, c.body});
  navigateOnce();
  ASSERT_TRUE(server.waitForRequests(1));
  waitForRegistrations(1);
  if (c.fails) {
    const std::string printed = console.text();
    ASSERT_EQ(lineCount(printed), 1u) << printed;
    EXPECT_THAT(printed, StartsWith("JSON could not be serialized: "));
  } else {
    EXPECT_EQ(console.text(), "");
  }

  expectRecoveryOn(server);
}

// An HTML page served as text/html is in RegistrationWireTest; here a login page claims to be
// JSON, as a misconfigured proxy does.
INSTANTIATE_TEST_SUITE_P(
    Bodies, RegistrationFaultsBodyTest,
    testing::Values(BodyCase{"HtmlCallingItselfJson", "application/json",
                             "<!DOCTYPE html>\n<html><body>Sign in</body></html>\n", true},
                    BodyCase{"BinaryBytes", "application/octet-stream",
                             "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\0\x01"s, true},
                    BodyCase{"UnclosedObject", "application/json", "{", true},
                    // The parser's message quotes the bad token; the line break in it must not
                    // start a second line on the console.
                    BodyCase{"LineBreakInString", "application/json", "{\"player\":\"a\nb\"}",
                             true},
                    BodyCase{"TruncatedNull", "application/json", "nul", true},
                    BodyCase{"NumberFragment", "application/json", "1", false},
                    BodyCase{"NullFragment", "application/json", "null", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
