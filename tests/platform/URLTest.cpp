#include <gtest/gtest.h>

#include "platform/foundation/Console.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLRequest.h"

namespace {

using platform::URL;

struct UrlCase {
  const char* text;
  bool valid;
  std::optional<std::string> host;
};

TEST(URLTest, ParsesLikeFoundation) {
  const UrlCase cases[] = {
      {"https://intranet.example.com", true, "intranet.example.com"},
      {"https://user@host.example:8443/a?b=c#d", true, "host.example"},
      {"mailto:someone@example.com", true, std::nullopt},
      {"tel:+4912345", true, std::nullopt},
      {"file:///tmp/x", true, std::nullopt},
      {"relative/path", true, std::nullopt},
      {"", false, std::nullopt},
      {"https://a.example/with blank", false, std::nullopt},
      {"https://a.example/%zz", false, std::nullopt},
      {"http://[::1]:80/", true, "::1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto url = URL::fromString(c.text);
    ASSERT_EQ(url.has_value(), c.valid);
    if (!url) continue;
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->host(), c.host);
  }
}

TEST(URLTest, RequestDefaults) {
  const platform::URLRequest request(*URL::fromString("https://a.example"));
  EXPECT_EQ(request.httpMethod, "GET");
  EXPECT_EQ(request.timeoutInterval, std::chrono::seconds(60));
  EXPECT_EQ(request.cachePolicy, platform::URLRequest::CachePolicy::useProtocolCachePolicy);
}

TEST(ConsoleTest, DebugFormEscapesQuotesBackslashesAndControls) {
  using platform::Console::debugDescription;
  EXPECT_EQ(debugDescription("Notification tapped"), "\"Notification tapped\"");
  EXPECT_EQ(debugDescription("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(debugDescription("l1\nl2\tx\r"), "\"l1\\nl2\\tx\\r\"");
  EXPECT_EQ(debugDescription(std::string("\x1b", 1)), "\"\\u{1B}\"");
  EXPECT_EQ(debugDescription("café"), "\"café\"");
}

}  // namespace
