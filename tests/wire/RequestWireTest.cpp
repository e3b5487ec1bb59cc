/*
 * Checks what SoupHTTPClient puts on the wire for each HTTP method and parameter encoding, and
 * checks the form encoder on its own. Each WireCase pairs what the caller passes (Sent) with what
 * the loopback server must record (Received). The parameterized test sends one request, waits for
 * it with awaitJSON, and compares method, path, query, body and Content-Type. FormURLEncodingTest
 * calls formURLEncode directly to check key order, percent escaping, scalar and nested values, and
 * non-object input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/http/FormURLEncoding.h"
#include "platform/soup/SoupHTTPClient.h"
#include "support/LoopbackServer.h"
#include "wire/WireTestHelpers.h"

namespace {

using platform::HTTPHeaders;
using platform::HTTPMethod;
using platform::ParameterEncoding;
using testing_support::LoopbackServer;
using wire_testing::urlOf;

constexpr const char* kFormType = "application/x-www-form-urlencoded; charset=utf-8";
constexpr const char* kJsonType = "application/json";

struct Sent {
  HTTPMethod method;
  ParameterEncoding encoding;
  const char* pathAndQuery;
  nlohmann::json parameters;
  HTTPHeaders headers;
};

// Empty strings mean no query or no body; a contentType of nullopt means the header must be
// absent.
struct Received {
  const char* method;
  const char* query;
  const char* body;
  std::optional<std::string> contentType;
};

struct WireCase {
  const char* name;
  Sent sent;
  Received received;
};

void PrintTo(const WireCase& c, std::ostream* os) {
  *os << c.name;
}

class RequestWireTest : public testing::TestWithParam<WireCase> {};

TEST_P(RequestWireTest, ServerReceivesMethodPathBodyAndContentType) {
  const Sent& sent = GetParam().sent;
  const Received& expected = GetParam().received;
  LoopbackServer server;
  platform::soup::SoupHTTPClient client({});

  auto request = client.request(urlOf(server.url(sent.pathAndQuery)), sent.method, sent.parameters,
                                sent.encoding, sent.headers);
  ASSERT_TRUE(wire_testing::awaitJSON(*request));
  ASSERT_EQ(server.requests().size(), 1u);

  const auto& received = server.requests().front();
  EXPECT_EQ(received.method, expected.method);
  // Every case targets /api/device; extra query text and a fragment never change the recorded
  // path.
  EXPECT_EQ(received.path, "/api/device");
  EXPECT_EQ(received.query, expected.query);
  EXPECT_EQ(received.body, expected.body);
  // Turns the lookup into an optional, so a missing header compares equal to nullopt.
  const auto contentType = received.headers.find("Content-Type");
  EXPECT_EQ(
      contentType == received.headers.end() ? std::nullopt : std::optional(contentType->second),
      expected.contentType);
}

// The values contain a space, a plus sign, a slash and a question mark to exercise escaping. The
// JSON body lists keys in sorted order, as nlohmann's default object keeps them.
const nlohmann::json kParameters = {{"token", "a b+c"}, {"app_id", "x/y?z"}, {"count", 3}};
const char* const kJsonBody = R"({"app_id":"x/y?z","count":3,"token":"a b+c"})";
// A space becomes %20 and a plus sign becomes %2B, while the slash and question mark stay as they
// are.
const char* const kFormBody = "app_id=x/y?z&count=3&token=a%20b%2Bc";
const auto kPost = HTTPMethod::post;
const auto kGet = HTTPMethod::get;
const auto kJson = ParameterEncoding::json;
const auto kForm = ParameterEncoding::url;
const char* const kPath = "/api/device";
const auto kEmpty = nlohmann::json::object();
const std::nullopt_t kNone = std::nullopt;

// A caller's content-type header wins over the default, and a JSON type does not change a form
// body. GET, DELETE and HEAD put the parameters in the query and send no body or Content-Type. An
// existing query is extended with &, as in "v=2&k=v", and the fragment is dropped. Empty form
// parameters still set the form type, but null parameters send neither a body nor a type.
const WireCase kWireCases[] = {
    {"JsonPost", {kPost, kJson, kPath, kParameters, {}}, {"POST", "", kJsonBody, kJsonType}},
    {"JsonKeepsCallerContentType",
     {kPost, kJson, kPath, {{"a", nullptr}}, {{"content-type", "text/plain"}}},
     {"POST", "", R"({"a":null})", "text/plain"}},
    {"JsonPut", {HTTPMethod::put, kJson, kPath, kEmpty, {}}, {"PUT", "", "{}", kJsonType}},
    {"FormPost", {kPost, kForm, kPath, kParameters, {}}, {"POST", "", kFormBody, kFormType}},
    {"FormPostWithCallerJsonType",
     {kPost, kForm, kPath, kParameters, {{"content-type", kJsonType}}},
     {"POST", "", kFormBody, kJsonType}},
    {"FormPatch",
     {HTTPMethod::patch, kForm, kPath, {{"on", true}}, {}},
     {"PATCH", "", "on=1", kFormType}},
    {"FormPostEmpty", {kPost, kForm, kPath, kEmpty, {}}, {"POST", "", "", kFormType}},
    {"FormGetQuery", {kGet, kForm, kPath, kParameters, {}}, {"GET", kFormBody, "", kNone}},
    {"FormGetAfterExistingQuery",
     {kGet, kForm, "/api/device?v=2#top", {{"k", "v"}}, {}},
     {"GET", "v=2&k=v", "", kNone}},
    {"FormGetEmptyLeavesAddress",
     {kGet, kForm, "/api/device?v=2", kEmpty, {}},
     {"GET", "v=2", "", kNone}},
    {"FormDeleteQuery",
     {HTTPMethod::del, kForm, kPath, {{"id", 7}}, {}},
     {"DELETE", "id=7", "", kNone}},
    {"FormHeadQuery",
     {HTTPMethod::head, kForm, kPath, {{"id", 7}}, {}},
     {"HEAD", "id=7", "", kNone}},
    {"NullParametersNoBody", {kPost, kJson, kPath, nullptr, {}}, {"POST", "", "", kNone}},
};

INSTANTIATE_TEST_SUITE_P(Encodings, RequestWireTest, testing::ValuesIn(kWireCases),
                         [](const testing::TestParamInfo<WireCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(FormURLEncodingTest, EncodesLikeTheFormEncoder) {
  struct Case {
    nlohmann::json parameters;
    const char* expected;
  };
  // Booleans become 1 and 0, and null becomes "null". Nested objects use escaped brackets, and
  // array members repeat the key with []. -._~ and / ? are kept, while other punctuation,
  // including % and #, is escaped. An empty object or a top-level array gives "".
  const Case cases[] = {
      // Keys in ascending order of character codes: upper case before lower case.
      {{{"b", "2"}, {"a", "1"}, {"B", "3"}, {"_", "4"}}, "B=3&_=4&a=1&b=2"},
      {{{"token", "ab cd"}}, "token=ab%20cd"},
      {{{"token", "a+b=c&d"}}, "token=a%2Bb%3Dc%26d"},
      {{{"name", "Zürich"}}, "name=Z%C3%BCrich"},
      {{{"path", "/a/b?c"}}, "path=/a/b?c"},
      {{{"kept", "-._~"}, {"escaped", "!*'();:@$,[]#%"}},
       "escaped=%21%2A%27%28%29%3B%3A%40%24%2C%5B%5D%23%25&kept=-._~"},
      {{{"n", 1.5}, {"t", true}, {"f", false}, {"z", nullptr}}, "f=0&n=1.5&t=1&z=null"},
      {{{"user", {{"id", 1}, {"tags", {"x", "y"}}}}},
       "user%5Bid%5D=1&user%5Btags%5D%5B%5D=x&user%5Btags%5D%5B%5D=y"},
      {{{"ключ", "é"}}, "%D0%BA%D0%BB%D1%8E%D1%87=%C3%A9"},
      {nlohmann::json::object(), ""},
      {nlohmann::json::array({1, 2}), ""},
  };
  for (const auto& c : cases) {
    // Dumps the parameters, so a failure shows which case differs.
    EXPECT_EQ(platform::formURLEncode(c.parameters), c.expected) << c.parameters.dump();
  }
}

}  // namespace
