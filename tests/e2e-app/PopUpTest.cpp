// A page's pop-up window becomes a screen pushed above it, with the navigation bar; the pop-up
// closing itself takes the app back to the page that opened it.

#include <gtest/gtest.h>

#include "AppTest.h"
#include "MainLoop.h"
#include "PageScripts.h"

namespace app_e2e {
namespace {

using AppPopUps = AppTest;

TEST_F(AppPopUps, OpenPushesAScreenWithTheBarAndCloseGoesBack) {
  EXPECT_TRUE(runApp([&] {
    auto* stack = navigation();
    ASSERT_NE(stack, nullptr);
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));
    ASSERT_TRUE(stack->isNavigationBarHidden());

    ASSERT_TRUE(click(*page, "popup-button"));
    ASSERT_TRUE(waitUntil([&] { return stack->viewControllers().size() == 2; }))
        << "no screen was pushed for the pop-up";
    const auto popUp = topPage();
    ASSERT_NE(popUp, nullptr) << "the pushed screen is not a web page";
    ASSERT_NE(popUp, page);
    // The pop-up's page loads in the web view WebKit opened the window with.
    ASSERT_TRUE(waitForPage(*popUp, "/popup.html"));
    EXPECT_EQ(textOf(*popUp, "page-title"), "Pop-up window");
    EXPECT_FALSE(stack->isNavigationBarHidden());
    // The bar's Back button is drawn in the app's header bar, and the pop-up's page below it.
    GtkWidget* back = GTK_WIDGET(mainWindow().screenBackButton());
    EXPECT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(back); })) << "the bar is not shown";
    GtkWidget* popUpView = GTK_WIDGET(webViewOf(*popUp));
    EXPECT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(popUpView); }));
    EXPECT_EQ(gtk_widget_get_root(popUpView), GTK_ROOT(mainWindow().window()));
    // The opener's page is still there, as it was.
    EXPECT_TRUE(showsPage(*page, "/index.html"));

    ASSERT_TRUE(click(*popUp, "close-button"));
    ASSERT_TRUE(waitUntil([&] { return stack->viewControllers().size() == 1; }))
        << "the closed pop-up's screen stayed";
    EXPECT_EQ(topPage(), page);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_TRUE(waitUntil([&] { return !gtk_widget_get_mapped(popUpView); }));
    EXPECT_TRUE(showsPage(*page, "/index.html"));
  }));
}

}  // namespace
}  // namespace app_e2e
