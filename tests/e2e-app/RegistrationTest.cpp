// The push identifier's registration with the firm's server: once the site has set its
// session cookie, the next navigation posts the identifier with that cookie.

#include <gtest/gtest.h>

#include "AppTest.h"
#include "MainLoop.h"
#include "PageScripts.h"

namespace app_e2e {
namespace {

using AppRegistration = AppTest;

TEST_F(AppRegistration, SignedInNavigationPostsThePlayerIdWithTheSessionCookie) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));
    // Without a session nothing is registered.
    EXPECT_EQ(site.registrations(), nlohmann::json::array());

    // The site's sign-in sets the session cookie and sends the page back home.
    ASSERT_TRUE(click(*page, "login-link"));
    ASSERT_TRUE(waitUntil([&] {
      return showsPage(*page, "/index.html") && textOf(*page, "session-state") == "signed in";
    })) << "the page never showed the signed-in state";
    const auto session = evaluate(
        *page, "document.cookie.split('; ').find((part) => part.startsWith('PHPSESSID='))");
    ASSERT_TRUE(session && session->size() > std::string("PHPSESSID=").size()) << *session;

    ASSERT_TRUE(click(*page, "site-link"));
    ASSERT_TRUE(waitForPage(*page, "/news.html"));
    nlohmann::json registrations;
    ASSERT_TRUE(waitUntil([&] {
      registrations = site.registrations();
      return !registrations.empty();
    })) << "the site received no registration";

    // Every navigation while signed in registers again; each must be the same request.
    for (const auto& registration : registrations) {
      SCOPED_TRACE(registration.dump());
      EXPECT_EQ(registration["method"], "POST");
      EXPECT_EQ(registration["path"], "/api/onesignal/register");
      EXPECT_EQ(registration["status"], 200);
      ASSERT_TRUE(registration["contentType"].is_string());
      EXPECT_EQ(registration["contentType"].get<std::string>().rfind("application/json", 0), 0u);
      EXPECT_EQ(registration["body"], std::string(R"({"player-id":")") + kPlayerId + R"("})");
      ASSERT_TRUE(registration["cookie"].is_string()) << "no Cookie header";
      EXPECT_NE(registration["cookie"].get<std::string>().find(*session), std::string::npos);
    }
  }));
}

}  // namespace
}  // namespace app_e2e
