/*
 * Checks the default headers every request carries. makeDefaultHTTPHeaders builds Accept-Encoding,
 * Accept-Language from preferredLanguages(), and User-Agent from the bundle's Info.json and
 * SystemVersion. Caller headers are merged over them. The fixture gives each test a fresh bundle,
 * a loopback server and a LANGUAGE setting. preferredLanguages() is checked against LANGUAGE,
 * LC_ALL, LC_MESSAGES and LANG.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/http/HTTPClient.h"
#include "platform/soup/SoupHTTPClient.h"
#include "platform/system/SystemVersion.h"
#include "support/LoopbackServer.h"
#include "support/TestBundle.h"
#include "wire/WireTestHelpers.h"

namespace {

using platform::HTTPHeaders;
using testing_support::LoopbackServer;
using wire_testing::ScopedEnvironment;
using wire_testing::urlOf;

// Supplies the four Info.json keys that User-Agent is built from.
constexpr const char* kFullInfo =
    R"({"CFBundleExecutable":"Intranet","CFBundleShortVersionString":"2.3.1",)"
    R"("CFBundleIdentifier":"com.example.intranet","CFBundleVersion":"45"})";

class DefaultHeadersWireTest : public testing::Test {
 protected:
  // Sets the version back to 17.0.0, the value the tests that set no version expect, after a test
  // changed it.
  void TearDown() override { platform::SystemVersion::setCurrent({17, 0, 0}); }

  // What the server receives for a plain GET from a client made now.
  testing_support::RecordedRequest sendWithFreshClient(const HTTPHeaders& headers = {}) {
    // A client is made per call, after the test wrote its Info.json, so its default headers
    // reflect that file.
    platform::soup::SoupHTTPClient client(
        platform::makeDefaultHTTPHeaders(platform::preferredLanguages()));
    const std::size_t before = server_.requests().size();
    auto request = client.request(urlOf(server_.url("/api/ping")), platform::HTTPMethod::get,
                                  nullptr, platform::ParameterEncoding::url, headers);
    EXPECT_TRUE(wire_testing::awaitJSON(*request));
    EXPECT_EQ(server_.requests().size(), before + 1);
    // When no request arrived, an empty record is returned instead of an earlier request.
    return server_.requests().size() == before ? testing_support::RecordedRequest{}
                                               : server_.requests().back();
  }

  testing_support::TestBundle bundle_;
  LoopbackServer server_;
  // Worked example: the duplicate de_CH.UTF-8 and the C entry are dropped and the codeset is
  // stripped. This yields "de-CH;q=1.0, en-US;q=0.9".
  ScopedEnvironment language_{"LANGUAGE", "de_CH.UTF-8:en_US:de_CH.UTF-8:C"};
};

TEST_F(DefaultHeadersWireTest, EveryRequestCarriesExactlyTheDefaultHeaders) {
  bundle_.write("Info.json", kFullInfo);
  platform::SystemVersion::setCurrent({16, 4, 1});

  const auto received = sendWithFreshClient();

  EXPECT_EQ(received.headers.at("Accept-Encoding"), "gzip;q=1.0, compress;q=0.5");
  EXPECT_EQ(received.headers.at("Accept-Language"), "de-CH;q=1.0, en-US;q=0.9");
  EXPECT_EQ(received.headers.at("User-Agent"),
            "Intranet/2.3.1 (com.example.intranet; build:45; iOS 16.4.1) Alamofire/2.3.1");
}

TEST_F(DefaultHeadersWireTest, MissingInfoValuesAreUnknown) {
  // The fixture's bundle has no Info.json written, so every User-Agent field is Unknown.
  const auto received = sendWithFreshClient();
  EXPECT_EQ(received.headers.at("User-Agent"),
            "Unknown/Unknown (Unknown; build:Unknown; iOS 17.0.0) Unknown");

  // The info settings are read once per bundle, so the second set goes in a bundle of its own.
  const testing_support::TestBundle partial;
  // CFBundleVersion is a number here, not a string, and still yields Unknown; only the executable
  // name is taken.
  partial.write("Info.json", R"({"CFBundleExecutable":"Intranet","CFBundleVersion":7})");
  const auto second = sendWithFreshClient();
  EXPECT_EQ(second.headers.at("User-Agent"),
            "Intranet/Unknown (Unknown; build:Unknown; iOS 17.0.0) Unknown");
}

TEST_F(DefaultHeadersWireTest, CallerHeadersWinOverDefaultsAndAreSentAsGiven) {
  bundle_.write("Info.json", kFullInfo);
  // Caller names match defaults whatever their case. X-Split carries a CR LF inside its value.
  const auto received = sendWithFreshClient({{"user-agent", "Custom/1"},
                                             {"X-Device-Token", "abc"},
                                             {"accept-language", "fr"},
                                             {"X-Split", "a\r\nX-Injected: 1"}});

  EXPECT_EQ(received.headers.at("User-Agent"), "Custom/1");
  EXPECT_EQ(received.headers.at("Accept-Language"), "fr");
  EXPECT_EQ(received.headers.at("X-Device-Token"), "abc");
  EXPECT_EQ(received.headers.at("Accept-Encoding"), "gzip;q=1.0, compress;q=0.5");
  // A value that would split the header block is left out rather than sent.
  EXPECT_EQ(received.headers.count("X-Split"), 0u);
  EXPECT_EQ(received.headers.count("X-Injected"), 0u);
}

TEST_F(DefaultHeadersWireTest, DefaultClientSendsItsDefaultHeaders) {
  bundle_.write("Info.json", kFullInfo);
  platform::HTTPClient& client = platform::HTTPClient::defaultClient();
  // The same object comes back from every call.
  EXPECT_EQ(&client, &platform::HTTPClient::defaultClient());

  auto request = client.request(urlOf(server_.url("/api/ping")), platform::HTTPMethod::get, nullptr,
                                platform::ParameterEncoding::url, {});
  ASSERT_TRUE(wire_testing::awaitJSON(*request));
  ASSERT_EQ(server_.requests().size(), 1u);
  // Each default header arrives with exactly the value the client holds, and there are three of
  // them.
  for (const auto& [name, value] : client.defaultHeaders()) {
    EXPECT_EQ(server_.requests().front().headers.at(name), value) << name;
  }
  EXPECT_EQ(client.defaultHeaders().size(), 3u);
}

TEST(DefaultHTTPHeadersTest, AcceptLanguageTakesUpToSixLanguagesWithFallingQuality) {
  // Seven languages: only the first six are kept, with quality falling by 0.1 from 1.0 to 0.5.
  const std::vector<std::string> languages = {"de-CH", "en", "fr", "it", "rm", "es", "pt"};
  EXPECT_EQ(platform::makeDefaultHTTPHeaders(languages).at("Accept-Language"),
            "de-CH;q=1.0, en;q=0.9, fr;q=0.8, it;q=0.7, rm;q=0.6, es;q=0.5");
  // A single language gets q=1.0.
  EXPECT_EQ(platform::makeDefaultHTTPHeaders({"en"}).at("Accept-Language"), "en;q=1.0");
}

TEST(PreferredLanguagesTest, ReadsTheLocaleSettingsLikeGLib) {
  struct Case {
    std::optional<std::string> language, lcAll, lcMessages, lang;
    std::vector<std::string> expected;
  };
  // Each row reads: LANGUAGE wins when set; otherwise LC_ALL; empty values are skipped; the
  // codeset and @ modifier are stripped; C, POSIX and empty list entries are dropped; only C, or
  // nothing set, gives "en".
  const Case cases[] = {
      {"de_CH.UTF-8:en_US:de_CH", "fr_FR.UTF-8", std::nullopt, "it_IT", {"de-CH", "en-US"}},
      {std::nullopt, "fr_FR.UTF-8@euro", "it_IT", "es_ES", {"fr-FR"}},
      {"", "", "sr_RS@latin", "es_ES", {"sr-RS"}},
      {std::nullopt, std::nullopt, std::nullopt, "pt_BR.UTF-8", {"pt-BR"}},
      {"C:POSIX:C.UTF-8::nb_NO", std::nullopt, std::nullopt, std::nullopt, {"nb-NO"}},
      {std::nullopt, std::nullopt, std::nullopt, "C.UTF-8", {"en"}},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, {"en"}},
  };
  for (const auto& c : cases) {
    // The four variables are set inside the loop body, so each case runs with only its own
    // settings.
    ScopedEnvironment language("LANGUAGE", c.language);
    ScopedEnvironment lcAll("LC_ALL", c.lcAll);
    ScopedEnvironment lcMessages("LC_MESSAGES", c.lcMessages);
    ScopedEnvironment lang("LANG", c.lang);
    EXPECT_EQ(platform::preferredLanguages(), c.expected)
        << c.language.value_or("-") << " " << c.lcAll.value_or("-") << " "
        << c.lcMessages.value_or("-") << " " << c.lang.value_or("-");
  }
}

}  // namespace
