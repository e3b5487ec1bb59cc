/*
 * Tests how a request reports the server's answer to its JSON handler, as a parsed value or an
 * error description together with the status code. Parameterized cases pair a canned response and
 * a validate flag with either an expected value or an error prefix; the test posts, optionally
 * calls validate(), and waits with awaitJSON. Further tests cover a refused connection, an address
 * libsoup cannot send to, handlers that run on the default main context, and the order of rules
 * inside serializeJSONResponse.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/DispatchQueue.h"
#include "platform/http/JSONResponseSerialization.h"
#include "platform/soup/SoupHTTPClient.h"
#include "support/LoopbackServer.h"
#include "wire/WireTestHelpers.h"

namespace {

using platform::HTTPMethod;
using platform::JSONResponse;
using platform::ParameterEncoding;
using testing::HasSubstr;
using testing::StartsWith;
using testing_support::CannedResponse;
using testing_support::LoopbackServer;
using wire_testing::urlOf;

// A success's value, or the start of a failure's description.
struct Expected {
  // A set value means success is expected; otherwise errorPrefix must start the failure's
  // description.
  std::optional<nlohmann::json> value;
  std::string errorPrefix;
};

Expected success(nlohmann::json value) {
  return {std::move(value), ""};
}

Expected failure(std::string prefix) {
  return {std::nullopt, std::move(prefix)};
}

struct ResponseCase {
  const char* name;
  CannedResponse response;
  bool validate;
  Expected expected;
};

void PrintTo(const ResponseCase& c, std::ostream* os) {
  *os << c.name;
}

class ResponseWireTest : public testing::TestWithParam<ResponseCase> {};

TEST_P(ResponseWireTest, HandlerGetsTheOutcome) {
  const ResponseCase& c = GetParam();
  LoopbackServer server;
  server.respond("/api/answer", c.response);
  platform::soup::SoupHTTPClient client({});

  auto request = client.request(urlOf(server.url("/api/answer")), HTTPMethod::post, {{"k", "v"}},
                                ParameterEncoding::json, {});
  // Validation must be requested before waiting; it turns any status outside 2xx into a failure.
  if (c.validate)
    request->validate();
  const auto response = wire_testing::awaitJSON(*request);

  ASSERT_TRUE(response);
  // The status is reported for failures too, including ones caused by validation.
  EXPECT_EQ(response->statusCode, c.response.status);
  if (c.expected.value) {
    ASSERT_TRUE(response->isSuccess()) << response->error()->description;
    EXPECT_EQ(*response->value(), *c.expected.value);
  } else {
    ASSERT_FALSE(response->isSuccess()) << response->value()->dump();
    EXPECT_THAT(response->error()->description, StartsWith(c.expected.errorPrefix));
  }
}

const char* const kEmpty = "Response could not be serialized, input data was nil or zero length.";
const char* const kUnparsable = "JSON could not be serialized: ";
const char* const kJsonType = "application/json";

// Without validate, a 500 with a JSON body is a success. With it, a 404 HTML page fails on its
// status, not on parsing. Top-level strings and numbers parse regardless of content type, and
// surrounding whitespace is allowed. 204 and 205 give null, but an empty 200 body is the
// empty-data failure.
const ResponseCase kResponseCases[] = {
    {"Ok",
     {200, kJsonType, R"({"status":"ok","id":3})"},
     false,
     success({{"status", "ok"}, {"id", 3}})},
    {"OkValidated", {200, kJsonType, "[1,2]"}, true, success({1, 2})},
    {"FragmentString", {201, "text/plain", R"("registered")"}, true, success("registered")},
    {"FragmentNumber", {200, "text/plain", " 42\n"}, false, success(42)},
    {"ServerErrorUnvalidated",
     {500, kJsonType, R"({"error":"x"})"},
     false,
     success({{"error", "x"}})},
    {"ServerErrorValidated",
     {500, kJsonType, R"({"error":"x"})"},
     true,
     failure("Response status code was unacceptable: 500.")},
    {"NotFoundValidatedBeforeParsing",
     {404, "text/html", "<html></html>"},
     true,
     failure("Response status code was unacceptable: 404.")},
    {"NoContent", {204, "", ""}, false, success(nullptr)},
    {"ResetContent", {205, "", ""}, true, success(nullptr)},
    {"EmptyOk", {200, kJsonType, ""}, false, failure(kEmpty)},
    {"Html", {200, "text/html", "<html><body>Login</body></html>"}, false, failure(kUnparsable)},
    {"TruncatedJson", {200, kJsonType, R"({"a":)"}, false, failure(kUnparsable)},
};

INSTANTIATE_TEST_SUITE_P(Responses, ResponseWireTest, testing::ValuesIn(kResponseCases),
                         [](const testing::TestParamInfo<ResponseCase>& info) {
                           return std::string(info.param.name);
                         });

// A loopback port that nobody listens on any more.
std::uint16_t closedPort() {
  // Port 0 from the zeroed address lets the kernel pick a free port, and getsockname reads it
  // back. The socket is closed without ever listening, so a connection to that port is refused.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
  EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  close(fd);
  return ntohs(address.sin_port);
}

TEST(TransportFailureTest, RefusedConnectionFailsWithTheReason) {
  platform::soup::SoupHTTPClient client({});
  const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/api/x";

  auto request = client.request(urlOf(url), HTTPMethod::get, nullptr, ParameterEncoding::url, {});
  const auto response = wire_testing::awaitJSON(*request);

  ASSERT_TRUE(response);
  ASSERT_FALSE(response->isSuccess());
  // No answer came, so there is no status code.
  EXPECT_FALSE(response->statusCode);
  EXPECT_THAT(response->error()->description, StartsWith("The request failed: "));
  EXPECT_THAT(response->error()->description, HasSubstr("Connection refused"));
}

TEST(TransportFailureTest, AddressLibsoupCannotSendToFailsOnTheMainLoop) {
  platform::soup::SoupHTTPClient client({});
  int calls = 0;
  std::optional<JSONResponse> response;
  client
      .request(urlOf("mailto:someone@example.com"), HTTPMethod::get, nullptr,
               ParameterEncoding::url, {})
      ->responseJSON([&](const JSONResponse& r) {
        ++calls;
        response = r;
      });
  // Even an address that cannot be sent fails asynchronously: the handler has not run when
  // request() returns.
  EXPECT_EQ(calls, 0);

  ASSERT_TRUE(LoopbackServer::waitFor([&] { return calls > 0; }));
  platform::DispatchQueue::drainMain();
  EXPECT_EQ(calls, 1);
  ASSERT_FALSE(response->isSuccess());
  // The failure description is the prefix plus "unsupported URL".
  EXPECT_EQ(response->error()->description, "The request failed: unsupported URL");
}

class MainLoopDeliveryTest : public testing::Test {
 protected:
  LoopbackServer server_;
  platform::soup::SoupHTTPClient client_{{}};

  // Issues a GET to /api/x with no parameters; the caller decides whether to keep the returned
  // pointer.
  std::shared_ptr<platform::DataRequest> start() {
    return client_.request(urlOf(server_.url("/api/x")), HTTPMethod::get, nullptr,
                           ParameterEncoding::url, {});
  }
};

TEST_F(MainLoopDeliveryTest, HandlerRunsOnceOnTheMainLoopEvenWhenTheCallerLetsGo) {
  int calls = 0;
  bool onMainLoop = false;
  // The returned pointer is dropped at the end of this statement, yet the handler must still run.
  start()->responseJSON([&](const JSONResponse& r) {
    ++calls;
    onMainLoop = g_main_context_is_owner(g_main_context_default());
    EXPECT_TRUE(r.isSuccess());
  });
  // Nothing happens until the main loop runs.
  EXPECT_EQ(calls, 0);
  // The server has nothing yet, so the request goes out only once the main loop runs.
  EXPECT_TRUE(server_.requests().empty());

  ASSERT_TRUE(LoopbackServer::waitFor([&] { return calls > 0; }));
  platform::DispatchQueue::drainMain();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onMainLoop);
  EXPECT_EQ(server_.requests().size(), 1u);
}

TEST_F(MainLoopDeliveryTest, HandlerAttachedAfterTheExchangeEndedStillRuns) {
  auto request = start();
  // While the exchange runs the request holds a reference to itself; it lets go at the end.
  EXPECT_GT(request.use_count(), 1);
  ASSERT_TRUE(LoopbackServer::waitFor([&] { return request.use_count() == 1; }));
  ASSERT_EQ(server_.requests().size(), 1u);

  int calls = 0;
  // validate() returns the request, so a handler can be chained; one added after the end is still
  // called later, not inside this call.
  request->validate().responseJSON([&](const JSONResponse& r) {
    ++calls;
    EXPECT_TRUE(g_main_context_is_owner(g_main_context_default()));
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_TRUE(r.isSuccess());
  });
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(LoopbackServer::waitFor([&] { return calls > 0; }));
  platform::DispatchQueue::drainMain();
  EXPECT_EQ(calls, 1);
}

TEST(JSONResponseSerializationTest, AppliesTheRulesInOrder) {
  using platform::serializeJSONResponse;
  // A transport error wins over everything, also over a status that validation would refuse.
  auto r = serializeJSONResponse(500, "{}", "Connection reset", true);
  EXPECT_EQ(r.error()->description, "The request failed: Connection reset");
  EXPECT_EQ(r.statusCode, 500);

  // Status 204 gives null even with a body that does not parse.
  r = serializeJSONResponse(204, "garbage", std::nullopt, false);
  ASSERT_TRUE(r.isSuccess());
  EXPECT_TRUE(r.value()->is_null());

  // No status and no body (nothing came back) is the empty-data failure.
  r = serializeJSONResponse(std::nullopt, std::nullopt, std::nullopt, true);
  EXPECT_EQ(r.error()->description, kEmpty);
  EXPECT_FALSE(r.statusCode);

  // Validation accepts the whole 2xx range.
  EXPECT_TRUE(serializeJSONResponse(299, "null", std::nullopt, true).isSuccess());
  // The accepted range is 200 through 299 inclusive: 299 passes, and 300 and 199 fail.
  EXPECT_FALSE(serializeJSONResponse(300, "null", std::nullopt, true).isSuccess());
  EXPECT_FALSE(serializeJSONResponse(199, "null", std::nullopt, true).isSuccess());

  // Trailing text after the value, invalid UTF-8 and whitespace alone do not parse.
  EXPECT_FALSE(serializeJSONResponse(200, "{} x", std::nullopt, false).isSuccess());
  // \xff cannot occur in valid UTF-8, so even a quoted string holding it is refused.
  EXPECT_FALSE(serializeJSONResponse(200, "\"\xff\"", std::nullopt, false).isSuccess());
  EXPECT_FALSE(serializeJSONResponse(200, " \n", std::nullopt, false).isSuccess());
}

TEST(JSONResponseSerializationTest, RefusesHostileNesting) {
  // Nesting 100000 levels deep must end in a parse error rather than a success. 500 levels still
  // parse, so the depth limit lies between the two.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const auto r = platform::serializeJSONResponse(200, deep, std::nullopt, false);
  ASSERT_FALSE(r.isSuccess());
  EXPECT_THAT(r.error()->description, StartsWith("JSON could not be serialized: "));

  const std::string fine = std::string(500, '[') + std::string(500, ']');
  EXPECT_TRUE(platform::serializeJSONResponse(200, fine, std::nullopt, false).isSuccess());
}

}  // namespace
