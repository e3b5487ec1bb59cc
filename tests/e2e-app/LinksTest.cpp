// Links of the home page, clicked as a user would: the site's own links stay in the web view,
// and links to other web sites open the in-app browser sheet, a window of its own. Every other
// kind of link is in the links page's table.

#include <gtest/gtest.h>

#include "AppTest.h"
#include "MainLoop.h"
#include "NavigationWatch.h"
#include "PageScripts.h"
#include "platform/desktop/BrowserSheet.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/Presentations.h"
#include "platform/uikit/SFSafariViewController.h"

namespace app_e2e {
namespace {

using platform::SFSafariViewController;
using platform::desktop::DesktopBackend;

using AppLinks = AppTest;

TEST_F(AppLinks, SiteLinksStayOtherSitesOpenTheSheet) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));
    NavigationWatch watch;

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
    const auto sheet = waitForSheet(*page);
    ASSERT_NE(sheet, nullptr);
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
