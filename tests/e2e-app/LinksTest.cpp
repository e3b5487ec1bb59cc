// Links of the home page, clicked as a user would: the site's own links stay in the web view,
// links to other web sites open the in-app browser sheet, and other schemes are refused
// (mail links go to the system when it has a mail program).

#include <gtest/gtest.h>

#include <iostream>

#include "AppTest.h"
#include "MainLoop.h"
#include "NavigationWatch.h"
#include "PageScripts.h"
#include "platform/desktop/BrowserSheet.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/Presentations.h"
#include "platform/uikit/SFSafariViewController.h"
#include "platform/uikit/UIApplication.h"

namespace app_e2e {
namespace {

using platform::SFSafariViewController;
using platform::desktop::DesktopBackend;

using AppLinks = AppTest;

// Clicks a link whose navigation the app refuses: the app is asked, and the page and the
// screens stay as they were. No load of the address may start either: WebKit's own failure
// to load an unknown scheme would leave the page as it was too, but only after a load had
// started (which may be reported a while after the decision, so the count is checked again
// once later loads have finished).
void expectRefused(ViewController& page, NavigationWatch& watch, const std::string& linkId,
                   const std::string& address) {
  SCOPED_TRACE("#" + linkId);
  const int loadsBefore = watch.loadsStarted();
  ASSERT_TRUE(click(page, linkId));
  ASSERT_TRUE(waitUntil([&] { return watch.wasAsked(address); }))
      << "the app was never asked about " << address;
  EXPECT_TRUE(showsPage(page, "/index.html"));
  EXPECT_EQ(watch.loadsStarted(), loadsBefore) << "a load of " << address << " started";
  EXPECT_EQ(page.wkWebView->url()->absoluteString(), siteAddress("/index.html"));
  EXPECT_EQ(page.presentedViewController(), nullptr);
  EXPECT_EQ(navigation()->viewControllers().size(), 1u);
}

TEST_F(AppLinks, SiteLinksStayOtherSitesOpenTheSheetOtherSchemesAreRefused) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));
    NavigationWatch watch;

    // A telephone link is neither the site's nor a web address.
    expectRefused(*page, watch, "tel-link", "tel:+4930123456");

    // A mail link goes to the system's mail program when there is one; a test does not start
    // one, so the link is clicked only where there is none, and is then refused.
    const auto mail = platform::URL::fromString("mailto:helpdesk@example.com");
    if (platform::UIApplication::shared().canOpenURL(*mail)) {
      std::cout << "This machine has a mail program: the mail link is not clicked" << std::endl;
    } else {
      expectRefused(*page, watch, "mail-link", mail->absoluteString());
    }

    // The site's links load in the same web view, with nothing presented or pushed.
    ASSERT_TRUE(click(*page, "site-link"));
    ASSERT_TRUE(waitForPage(*page, "/news.html"));
    EXPECT_EQ(textOf(*page, "page-title"), "Company news");
    EXPECT_EQ(page->presentedViewController(), nullptr);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(topPage(), page);
    ASSERT_TRUE(click(*page, "home-link"));
    ASSERT_TRUE(waitForPage(*page, "/index.html"));
    EXPECT_EQ(watch.loadsStarted(), 2) << "loads other than the site's two pages started";

    // Another host is another site, shown in the in-app browser sheet.
    const std::string outside =
        "http://localhost:" + std::to_string(APP_E2E_PORT) + "/outside.html";
    ASSERT_TRUE(click(*page, "outside-link"));
    std::shared_ptr<SFSafariViewController> sheet;
    ASSERT_TRUE(waitUntil([&] {
      sheet = std::dynamic_pointer_cast<SFSafariViewController>(page->presentedViewController());
      return sheet != nullptr;
    })) << "no browser sheet was presented";
    EXPECT_EQ(sheet->url().absoluteString(), outside);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    GtkWindow* sheetWindow = DesktopBackend::instance().presentations().windowFor(*sheet);
    ASSERT_NE(sheetWindow, nullptr) << "the backend shows no window for the sheet";
    EXPECT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(sheetWindow)); }));
    EXPECT_EQ(gtk_window_get_transient_for(sheetWindow), mainWindow().window());
    WebKitWebView* sheetView = platform::desktop::BrowserSheet::webViewOf(sheetWindow);
    EXPECT_TRUE(waitUntil([&] {
      const char* uri = webkit_web_view_get_uri(sheetView);
      return uri != nullptr && uri == outside && !webkit_web_view_is_loading(sheetView);
    })) << "the sheet did not load "
        << outside;

    // Done takes the sheet and its window away.
    gtk_widget_activate(GTK_WIDGET(platform::desktop::BrowserSheet::doneButtonOf(sheetWindow)));
    EXPECT_TRUE(waitUntil([&] { return page->presentedViewController() == nullptr; }));
    EXPECT_EQ(DesktopBackend::instance().presentations().windowFor(*sheet), nullptr);
  }));
}

}  // namespace
}  // namespace app_e2e
