// Every kind of link a page may hold, clicked in the real engine, and what the app makes of
// each: the site's own pages stay in the web view, other web sites open the in-app browser
// sheet, mail addresses go to the system, new windows become pushed screens, and the rest is
// refused. What the app hands to the system is seen by fake scheme handlers.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppTest.h"
#include "FakeSchemeHandlers.h"
#include "KeyPresses.h"
#include "MainLoop.h"
#include "NavigationWatch.h"
#include "PageScripts.h"
#include "platform/uikit/SFSafariViewController.h"

namespace app_e2e {
namespace {

// How the row's element is activated. Only a user's gesture may open a window, so those rows
// press a real key.
enum class Activation { click, returnKey };

struct LinkRow {
  const char* element;
  Activation activation = Activation::click;
  // The address the app is asked about (for a new window when newWindow is set); empty when
  // the row navigates nowhere.
  std::string asked;
  bool newWindow = false;
  // The address the first screen's page shows afterwards; empty: the links page, unchanged.
  std::string pageShows;
  // The address of the browser sheet presented, if any.
  std::optional<std::string> sheet;
  // The scheme whose handler is handed the address, if any.
  std::string handedTo;
  std::string handedAddress;
  // The address the pushed screen shows, empty when any; absent when nothing is pushed.
  std::optional<std::string> pushed;
  // The navigation is cancelled: no load may start in any web view.
  bool cancelled = false;
  // The text the page shows in its "prompt-result" afterwards, if checked.
  std::optional<std::string> promptResult;
};

std::string outside(const std::string& path) {
  return "http://localhost:" + std::to_string(APP_E2E_PORT) + path;
}

// Each row names only what it expects; GCC 12 still warns about the members a designated
// initializer leaves at their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const std::vector<LinkRow>& rows() {
  static const std::vector<LinkRow> table = {
      {.element = "site-link",
       .asked = siteAddress("/news.html"),
       .pageShows = siteAddress("/news.html")},
      // The web view follows an outside link too, behind the sheet.
      {.element = "outside-link",
       .asked = outside("/outside.html"),
       .pageShows = outside("/outside.html"),
       .sheet = outside("/outside.html")},
      {.element = "mail-link",
       .asked = "mailto:x@example.com",
       .handedTo = "mailto",
       .handedAddress = "mailto:x@example.com"},
      {.element = "tel-link", .asked = "tel:+4930123456", .cancelled = true},
      // "http" in the text of another scheme does not make a web address.
      {.element = "custom-link", .asked = "foo://http-bar", .cancelled = true},
      // A mail address that the system cannot open is refused like any other.
      {.element = "unhandled-mail-link", .asked = "nomail:mailto:x@example.com", .cancelled = true},
      // A mail address anywhere in the text sends a web address to the system, not to the
      // sheet.
      {.element = "outside-mail-link",
       .asked = outside("/outside.html?to=mailto:x@example.com"),
       .pageShows = outside("/outside.html?to=mailto:x@example.com"),
       .handedTo = "http",
       .handedAddress = outside("/outside.html?to=mailto:x@example.com")},
      // WebKit hands over addresses with characters a strict parser rejects; the app escapes
      // them rather than dropping the link.
      {.element = "outside-bar-link",
       .asked = outside("/a|b.html"),
       .pageShows = outside("/a|b.html"),
       .sheet = outside("/a%7Cb.html")},
      {.element = "mail-bar-link",
       .asked = "mailto:x@example.com?subject=a|b",
       .handedTo = "mailto",
       .handedAddress = "mailto:x@example.com?subject=a%7Cb"},
      // Links to new windows are judged like links in the page; what they allow opens a
      // window, which is pushed as a screen of its own.
      {.element = "blank-site-link",
       .activation = Activation::returnKey,
       .asked = siteAddress("/news.html"),
       .newWindow = true,
       .pushed = siteAddress("/news.html")},
      {.element = "blank-outside-link",
       .activation = Activation::returnKey,
       .asked = outside("/outside.html"),
       .newWindow = true,
       .sheet = outside("/outside.html"),
       .pushed = outside("/outside.html")},
      // Handed to the system; a window of a mail address is no web page, so none is shown.
      {.element = "blank-mail-link",
       .activation = Activation::returnKey,
       .asked = "mailto:team@example.com",
       .newWindow = true,
       .handedTo = "mailto",
       .handedAddress = "mailto:team@example.com"},
      {.element = "blank-tel-link",
       .activation = Activation::returnKey,
       .asked = "tel:+4930123457",
       .newWindow = true,
       .cancelled = true},
      // A script's window is no link: it is not judged, and it is pushed.
      {.element = "open-button",
       .activation = Activation::returnKey,
       .asked = siteAddress("/popup.html"),
       .pushed = siteAddress("/popup.html")},
      // A prompt gets no panel: the script goes on at once as if it had been cancelled.
      {.element = "prompt-button", .promptResult = "null"},
  };
  return table;
}
#pragma GCC diagnostic pop

// The address the web view shows once its document has fully loaded.
std::optional<std::string> loadedAddress(WebKitWebView* view) {
  const auto shown = evaluate(view, "document.readyState === 'complete' ? location.href : ''");
  return shown && !shown->empty() ? shown : std::nullopt;
}

::testing::AssertionResult waitForAddress(WebKitWebView* view, const std::string& address) {
  if (waitUntil([&] { return loadedAddress(view) == address; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the web view never showed " << address << " fully loaded; it shows "
         << evaluate(view, "location.href + ' ' + document.readyState").value_or("(none)");
}

// Back to the links page on the only screen, with nothing presented.
::testing::AssertionResult backToTheLinks(ViewController& page) {
  if (page.presentedViewController()) {
    page.dismissViewControllerAnimated(false, nullptr);
    if (!waitUntil([&] { return page.presentedViewController() == nullptr; }))
      return ::testing::AssertionFailure() << "the presented screen stayed";
  }
  auto* stack = navigation();
  if (stack->viewControllers().size() > 1) {
    stack->popToViewController(stack->viewControllers().front(), false);
    if (!waitUntil([&] { return stack->viewControllers().size() == 1; }))
      return ::testing::AssertionFailure() << "the pushed screens stayed";
  }
  if (!showsPage(page, "/links.html"))
    evaluate(page, "location.assign('" + siteAddress("/links.html") + "')");
  return waitForPage(page, "/links.html");
}

// Whether the site received a push registration carrying the session cookie.
bool registeredWith(const DemoSiteProcess& site, const std::string& session) {
  const nlohmann::json registrations = site.registrations();
  return std::any_of(
      registrations.begin(), registrations.end(), [&session](const nlohmann::json& registration) {
        return registration["cookie"].is_string() &&
               registration["cookie"].get<std::string>().find("PHPSESSID=" + session) !=
                   std::string::npos;
      });
}

class AppLinkTable : public AppTest {
 protected:
  // The fake handlers go in before the app starts, since GIO reads its folders once.
  void SetUp() override {
    if (!appHasRun())
      handlers.install();
    AppTest::SetUp();
  }

  // Activates the row's element on the links page and checks where it ends.
  void runRow(ViewController& page, const LinkRow& row, const std::string& session);

  // Whether each fake handler received exactly what the rows so far handed it.
  void expectHandedOut() {
    for (const auto& scheme : handlers.schemes())
      EXPECT_EQ(handlers.received(scheme), handedOut[scheme]) << "handed to " << scheme;
  }

  FakeSchemeHandlers handlers{{"mailto", "tel", "foo", "http"}};
  std::map<std::string, std::vector<std::string>> handedOut;
  // Made once the app runs, as its hooks are on the web views' signals.
  std::unique_ptr<NavigationWatch> watch;
};

void AppLinkTable::runRow(ViewController& page, const LinkRow& row, const std::string& session) {
  auto* stack = navigation();
  ASSERT_TRUE(backToTheLinks(page));
  // Every navigation starts a check of the session cookie, which registers the push
  // identifier with the site when the session cookie is there; a cookie of the row's own
  // tells the row's registration from earlier ones.
  ASSERT_TRUE(evaluate(page, "document.cookie = 'PHPSESSID=" + session + "; path=/'"));
  ASSERT_TRUE(waitForStoredCookie("PHPSESSID", session));

  if (row.activation == Activation::returnKey) {
    ASSERT_TRUE(pressReturnOn(page, row.element));
  } else {
    ASSERT_TRUE(click(page, row.element));
  }

  if (!row.asked.empty()) {
    EXPECT_TRUE(waitUntil([&] {
      return row.newWindow ? watch->wasAskedForNewWindow(row.asked) : watch->wasAsked(row.asked);
    })) << "the app was never asked about "
        << row.asked;
    EXPECT_TRUE(waitUntil([&] { return registeredWith(site, session); }))
        << "the navigation started no check of the session cookie";
  }
  if (row.sheet) {
    if (const auto sheet = waitForSheet(page)) {
      EXPECT_EQ(sheet->url().absoluteString(), *row.sheet);
    }
  }
  if (!row.handedTo.empty()) {
    handedOut[row.handedTo].push_back(row.handedAddress);
    EXPECT_TRUE(waitUntil([&] {
      return handlers.received(row.handedTo) == handedOut[row.handedTo];
    })) << "the system's "
        << row.handedTo << " handler was not handed " << row.handedAddress;
  }
  if (row.pushed) {
    EXPECT_TRUE(waitUntil([&] { return stack->viewControllers().size() == 2; }))
        << "no screen was pushed";
    const auto top = topPage();
    if (top && top.get() != &page) {
      if (!row.pushed->empty()) {
        EXPECT_TRUE(waitForAddress(webViewOf(*top), *row.pushed));
      }
    } else {
      ADD_FAILURE() << "the pushed screen is not a web page";
    }
  }
  // A script that waits for a panel holds up every later script of its page.
  if (row.promptResult) {
    ASSERT_EQ(textOf(page, "prompt-result"), *row.promptResult);
  }
  EXPECT_TRUE(waitForAddress(webViewOf(page),
                             row.pageShows.empty() ? siteAddress("/links.html") : row.pageShows));

  // A round trip through the page's web process lets whatever the decision set off in it
  // reach the app before what did not happen is checked.
  ASSERT_TRUE(evaluate(page, "'settled'"));
  if (!row.sheet) {
    EXPECT_EQ(page.presentedViewController(), nullptr) << "a screen was presented";
  }
  if (!row.pushed) {
    EXPECT_EQ(stack->viewControllers().size(), 1u) << "a screen was pushed";
  }
  if (row.cancelled) {
    // Counted by address: the links page that the previous row reloaded may start late.
    EXPECT_FALSE(watch->loadStarted(row.asked)) << "a load of " << row.asked << " started";
    EXPECT_EQ(page.wkWebView->url()->absoluteString(), siteAddress("/links.html"));
  }
  expectHandedOut();
}

TEST_F(AppLinkTable, EachKindOfLinkEndsWhereItBelongs) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));
    ASSERT_NE(navigation(), nullptr);
    watch = std::make_unique<NavigationWatch>();

    for (size_t index = 0; index < rows().size(); ++index) {
      SCOPED_TRACE(std::string("#") + rows()[index].element);
      runRow(*page, rows()[index], "links-row-" + std::to_string(100 + index));
      // A page that no longer answers would fail every later row after a long wait.
      if (HasFatalFailure())
        break;
    }

    // One more address handed to the system through the same folders, so that a hand-off
    // that the table did not expect has had the time to show up in the logs.
    ASSERT_TRUE(g_app_info_launch_default_for_uri("foo://end-of-table", nullptr, nullptr));
    handedOut["foo"].push_back("foo://end-of-table");
    EXPECT_TRUE(waitUntil([&] { return handlers.received("foo") == handedOut["foo"]; }));
    expectHandedOut();
  }));
}

}  // namespace
}  // namespace app_e2e
