/*
 * Checks that registering a push device token POSTs it to the configured base address plus the
 * device path and prints a prefix followed by the server's answer. configure() writes a
 * Config.json with push enabled and an optional base_url, and also sets the shared config
 * service's base address. The configuration is read only once per process. ConsoleCapture lets
 * each test run the main loop until the result line is printed. Parameterised cases vary the base
 * address and the server's answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/ASPushNotificationsService.h"
#include "configuration/ASConfigService.h"
#include "platform/foundation/DispatchQueue.h"
#include "support/LoopbackServer.h"
#include "support/TestBundle.h"
#include "wire/ConsoleCapture.h"

namespace {

using testing_support::CannedResponse;
using testing_support::LoopbackServer;
using wire_testing::ConsoleCapture;

constexpr const char* kPrefix = "registerPushNotificationWithDeviceToken result: ";
constexpr const char* kDevicePath = "/intranet/rest/device/";

// A bundle whose Config.json names the given base address (none when absent). The process
// reads the configuration only once, so when an earlier test of the same process (a whole
// run) has read it already, its base address is set to the same value.
class DeviceTokenWireTest : public testing::Test {
 protected:
  void configure(const std::optional<std::string>& baseURL) {
    bundle_.copyProjectResources();
    nlohmann::json config = {{"push_notifications_enabled", "true"}};
    if (baseURL)
      config["base_url"] = *baseURL;
    bundle_.write("Config.json", config.dump());
    // Setting the shared service keeps the base address right even when an earlier test already
    // read the configuration.
    ASConfigService::shared()->setBaseURL(baseURL ? platform::URL::fromString(*baseURL)
                                                  : std::nullopt);
  }

  testing_support::TestBundle bundle_;
};

struct AddressCase {
  const char* name;
  std::string basePath;
  std::string expectedPath;
};

// Names each case in test output by its name alone.
void PrintTo(const AddressCase& c, std::ostream* os) {
  *os << c.name;
}

class DeviceTokenAddressTest : public DeviceTokenWireTest,
                               public testing::WithParamInterface<AddressCase> {};

TEST_P(DeviceTokenAddressTest, PostsTheFormEncodedTokenAsJsonAndPrintsTheResult) {
  LoopbackServer server;
  server.respond(GetParam().expectedPath,
                 {200, "application/json", R"({"registered":true,"id":12})"});
  // The base address is the server's own address plus the case's path.
  configure(server.url(GetParam().basePath));
  ConsoleCapture console;

  // The token holds a space, a plus sign, two non-ASCII bytes and a slash, to exercise encoding.
  ASPushNotificationsService().registerPushNotificationWithDeviceToken("ab cd+\xC3\xA9/f");
  ASSERT_TRUE(console.waitForLines(1));

  ASSERT_EQ(server.requests().size(), 1u);
  const auto& request = server.requests().front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, GetParam().expectedPath);
  EXPECT_EQ(request.query, "");
  // Worked encoding: the space becomes %20, the plus %2B, and each non-ASCII byte is
  // percent-encoded. The slash is kept, and device_type=ios is appended.
  EXPECT_EQ(request.body, "device_token=ab%20cd%2B%C3%A9/f&device_type=ios");
  // The body is form-encoded even though the header says JSON.
  EXPECT_EQ(request.headers.at("Content-Type"), "application/json");
  EXPECT_EQ(request.headers.at("Accept-Encoding"), "gzip;q=1.0, compress;q=0.5");
  // The keys come out reordered ("id" first), so the answer is parsed and printed again, not
  // echoed.
  EXPECT_EQ(console.text(), std::string(kPrefix) + R"({"id":12,"registered":true})" + "\n");
}

// Test names are taken from each case's name.
INSTANTIATE_TEST_SUITE_P(
    Addresses, DeviceTokenAddressTest,
    testing::Values(AddressCase{"HostOnly", "", kDevicePath},
                    // Plain text concatenation: the slashes double.
                    AddressCase{"TrailingSlash", "/", std::string("/") + kDevicePath},
                    AddressCase{"WithPath", "/portal", std::string("/portal") + kDevicePath}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTokenWireTest, WithoutBaseAddressNothingIsSentOrPrinted) {
  LoopbackServer server;
  configure(std::nullopt);
  ConsoleCapture console;

  ASPushNotificationsService().registerPushNotificationWithDeviceToken("token");
  // No line is expected, so one drain of the main loop stands in for waiting for output.
  platform::DispatchQueue::drainMain();
  EXPECT_FALSE(ASConfigService::shared()->baseURL());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(console.text(), "");
}

// The status code counts for nothing: whatever JSON value the server answers is printed
// after the prefix, and every failure prints the prefix with nothing after it.
struct AnswerCase {
  const char* name;
  std::optional<CannedResponse> response;  // absent: nothing listens
  std::string printed;                     // what follows the prefix
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

class DeviceTokenAnswerTest : public DeviceTokenWireTest,
                              public testing::WithParamInterface<AnswerCase> {};

TEST_P(DeviceTokenAnswerTest, PrintsThePrefixAndTheAnsweredValue) {
  // The server is on the heap so the refused case can destroy it yet keep its address.
  auto server = std::make_unique<LoopbackServer>();
  const std::string base = server->baseURL();
  if (GetParam().response) {
    server->respond(kDevicePath, *GetParam().response);
  } else {
    server.reset();  // the port is free again: the connection is refused
  }
  configure(base);
  ConsoleCapture console;

  ASPushNotificationsService().registerPushNotificationWithDeviceToken("token");
  ASSERT_TRUE(console.waitForLines(1));
  EXPECT_EQ(console.text(), std::string(kPrefix) + GetParam().printed + "\n");
  // The request count is checked only when a server still exists.
  if (server) {
    EXPECT_EQ(server->requests().size(), 1u);
  }
}

// Status codes are ignored: a text/plain JSON string is printed as is, and an empty 204 prints
// null. An empty 200 or 500 body, HTML, or a refused connection print nothing after the prefix.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeviceTokenAnswerTest,
    testing::Values(
        AnswerCase{"ServerErrorWithJson",
                   CannedResponse{500, "application/json", R"({"registered":false})"},
                   R"({"registered":false})"},
        AnswerCase{"NotFoundWithTextFragment", CannedResponse{404, "text/plain", R"("gone")"},
                   R"("gone")"},
        AnswerCase{"NoContent", CannedResponse{204, "", ""}, "null"},
        AnswerCase{"Refused", std::nullopt, ""},
        AnswerCase{"EmptyBody", CannedResponse{200, "application/json", ""}, ""},
        AnswerCase{"ServerErrorEmptyBody", CannedResponse{500, "application/json", ""}, ""},
        AnswerCase{"HtmlPage", CannedResponse{200, "text/html", "<html></html>"}, ""},
        AnswerCase{"ServerErrorHtmlPage", CannedResponse{500, "text/html", "<html></html>"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
