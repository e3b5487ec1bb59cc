/*
 * Checks URL parsing, the lenient parsing used for addresses from a web engine, and the console's
 * debug form of strings. Strict parsing keeps the given text unchanged as absoluteString, and it
 * rejects empty text, blanks and bad percent escapes. The lenient form percent-encodes characters
 * a URI may not hold and still refuses empty input.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Console.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLRequest.h"

namespace {

using platform::URL;

// A case states whether the text is accepted and, if so, which host it reports; mailto, tel, file
// and relative texts report none.
struct UrlCase {
  const char* text;
  bool valid;
  std::optional<std::string> host;
};

TEST(URLTest, ParsesLikeFoundation) {
  // The IPv6 case shows that host() leaves out the brackets around the address.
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
    // All cases share one test, so the trace names the text that failed.
    SCOPED_TRACE(c.text);
    const auto url = URL::fromString(c.text);
    ASSERT_EQ(url.has_value(), c.valid);
    if (!url)
      continue;
    // An accepted URL gives back its text unchanged, so parsing does not normalise it.
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->host(), c.host);
  }
}

// Addresses as a web engine hands them over: what a URI may not hold is percent-encoded, what
// it may hold (escapes, IPv6 brackets, the fragment's "#") stays as it was.
TEST(URLTest, EngineAddressesEncodeInvalidCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://a.example/x", "https://a.example/x"},
      {"http://localhost:8931/a|b.html", "http://localhost:8931/a%7Cb.html"},
      {"http://localhost:8931/evil.html?tags[]=a", "http://localhost:8931/evil.html?tags%5B%5D=a"},
      {"mailto:x@example.com?subject=a|b", "mailto:x@example.com?subject=a%7Cb"},
      {"mailto:team@firm.example?subject=[Intranet] Feedback",
       "mailto:team@firm.example?subject=%5BIntranet%5D%20Feedback"},
      {"foo://bar|baz", "foo://bar%7Cbaz"},
      {"http://a.example/^{}\\`", "http://a.example/%5E%7B%7D%5C%60"},
      {"http://a.example/100%25/50%", "http://a.example/100%25/50%25"},
      {"http://[::1]:80/a[1]", "http://[::1]:80/a%5B1%5D"},
      {"http://a.example/p#frag#more", "http://a.example/p#frag%23more"},
      {"http://a.example/caf\xC3\xA9", "http://a.example/caf%C3%A9"},
  };
  for (const auto& [given, expected] : cases) {
    SCOPED_TRACE(given);
    // Every given address must be accepted; only the encoded text is compared.
    const auto url = URL::fromStringEncodingInvalidCharacters(given);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->absoluteString(), expected);
  }
  // Encoding a character of the path leaves the host as parsed.
  EXPECT_EQ(URL::fromStringEncodingInvalidCharacters("http://localhost:8931/a|b.html")->host(),
            "localhost");
  EXPECT_FALSE(URL::fromStringEncodingInvalidCharacters("").has_value());
}

TEST(ConsoleTest, DebugFormEscapesQuotesBackslashesAndControls) {
  using platform::Console::debugDescription;
  // The debug form wraps the text in double quotes.
  EXPECT_EQ(debugDescription("Notification tapped"), "\"Notification tapped\"");
  EXPECT_EQ(debugDescription("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(debugDescription("l1\nl2\tx\r"), "\"l1\\nl2\\tx\\r\"");
  EXPECT_EQ(debugDescription(std::string("\x1b", 1)), "\"\\u{1B}\"");
  EXPECT_EQ(debugDescription("café"), "\"café\"");
}

}  // namespace
