/*
 * Checks over a loopback server which stored cookies the HTTP client actually sends. Each test
 * stores cookies for the server's address through the client's cookie storage. It then compares
 * the Cookie header the server recorded for one GET, via cookieHeaderSent, with what the storage
 * returns for an address. The default client's storage is process-wide and is cleared before and
 * after use.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/http/HTTPClient.h"
#include "platform/soup/SoupHTTPClient.h"
#include "support/HTTPCookies.h"
#include "support/LoopbackServer.h"
#include "wire/WireTestHelpers.h"

namespace {

using platform::HTTPCookie;
using testing_support::LoopbackServer;
using wire_testing::cookie;
using wire_testing::urlOf;

// What the server sees in the Cookie header of one GET to the path.
std::string cookieHeaderSent(platform::HTTPClient& client, LoopbackServer& server,
                             const std::string& path) {
  // The count taken before the call lets the check below catch a request that never arrived.
  const std::size_t before = server.requests().size();
  auto request = client.request(urlOf(server.url(path)), platform::HTTPMethod::get, nullptr,
                                platform::ParameterEncoding::url, {});
  EXPECT_TRUE(wire_testing::awaitJSON(*request));
  EXPECT_EQ(server.requests().size(), before + 1);
  const auto& headers = server.requests().back().headers;
  const auto found = headers.find("Cookie");
  // An absent header comes back as "", the same as an empty one.
  return found == headers.end() ? "" : found->second;
}

TEST(CookieWireTest, RequestsCarryOnlyTheCookiesThatMatchTheirAddress) {
  LoopbackServer server;
  platform::soup::SoupHTTPClient client({});
  const auto storage = client.cookieStorage();
  ASSERT_TRUE(storage);

  // Five cookies: a session cookie marked httpOnly, a cookie for another domain, one scoped to
  // /admin, a secure-only one, and one that expires in an hour.
  HTTPCookie session = cookie("PHPSESSID", "abc123", "127.0.0.1");
  session.httpOnly = true;
  HTTPCookie secure = cookie("secure_only", "1", "127.0.0.1");
  secure.secure = true;
  HTTPCookie lasting = cookie("remember", "yes", "127.0.0.1");
  lasting.expiresDate = std::time(nullptr) + 3600;
  storage->setCookies({session, cookie("PHPSESSID", "other", "intranet.example.org"),
                       cookie("scoped", "1", "127.0.0.1", "/admin"), secure, lasting},
                      urlOf(server.url("/")), urlOf(server.url("/")));

  // On plain-http /api/device, the secure, /admin and other-domain cookies are left out. The
  // httpOnly one is still sent.
  EXPECT_EQ(cookieHeaderSent(client, server, "/api/device"), "PHPSESSID=abc123; remember=yes");
  // Under /admin the path-scoped cookie is added and comes first, before the two cookies on "/".
  EXPECT_EQ(cookieHeaderSent(client, server, "/admin/users"),
            "scoped=1; PHPSESSID=abc123; remember=yes");

  // The other domain's cookie is kept, for its own domain only.
  const auto other = storage->cookies(urlOf("https://intranet.example.org/"));
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other.front().value, "other");

  // The storage agrees with the wire: the secure and /admin cookies are excluded for this address,
  // leaving the session and lasting ones in that order.
  const auto local = storage->cookies(urlOf(server.url("/api/device")));
  ASSERT_EQ(local.size(), 2u);
  EXPECT_EQ(local[0], session);
  EXPECT_EQ(local[1], lasting);
}

TEST(CookieWireTest, ExpiredCookieRemovesTheStoredOne) {
  LoopbackServer server;
  platform::soup::SoupHTTPClient client({});
  const auto storage = client.cookieStorage();
  const auto url = urlOf(server.url("/"));
  storage->setCookies({cookie("PHPSESSID", "abc123", "127.0.0.1")}, url, std::nullopt);

  // Same name and domain with an expiry an hour in the past: storing it replaces the live cookie
  // and removes it.
  HTTPCookie expired = cookie("PHPSESSID", "", "127.0.0.1");
  expired.expiresDate = std::time(nullptr) - 3600;
  storage->setCookies({expired}, url, std::nullopt);

  EXPECT_TRUE(storage->cookies(url).empty());
  EXPECT_EQ(cookieHeaderSent(client, server, "/api/device"), "");
}

TEST(CookieWireTest, DefaultClientSharesOneCookieStorage) {
  LoopbackServer server;
  // defaultClient() returns one client for the whole process, so its cookies outlive the test
  // unless forgotten.
  platform::HTTPClient& client = platform::HTTPClient::defaultClient();
  // The one client is the process's: it starts without the cookies of earlier tests and is
  // left without this test's.
  testing_support::forgetHTTPCookies();
  ASSERT_TRUE(client.cookieStorage());
  // Each call returns the same storage pointer.
  EXPECT_EQ(client.cookieStorage(), client.cookieStorage());

  client.cookieStorage()->setCookies({cookie("PHPSESSID", "shared", "127.0.0.1")},
                                     urlOf(server.url("/")), std::nullopt);
  EXPECT_EQ(cookieHeaderSent(client, server, "/api/device"), "PHPSESSID=shared");
  testing_support::forgetHTTPCookies();
}

}  // namespace
