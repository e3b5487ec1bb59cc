// The app's first start on the demo site: the home page loads in the first screen and is drawn
// in the app's window.

#include <gtest/gtest.h>

#include <iostream>

#include "AppTest.h"
#include "MainLoop.h"
#include "PageScripts.h"
#include "Screenshots.h"
#include "platform/desktop/MainWindow.h"
#include "platform/uikit/UIApplication.h"

namespace app_e2e {
namespace {

using AppFirstPage = AppTest;

TEST_F(AppFirstPage, LoadsTheHomePageAndDrawsIt) {
  EXPECT_TRUE(runApp([&] {
    auto* stack = navigation();
    ASSERT_NE(stack, nullptr) << "the storyboard's first screen is a navigation controller";
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));

    // The first screen hides the bar and shows the page, not the connection-lost view.
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_TRUE(page->connectionLostView->isHidden());
    EXPECT_FALSE(page->wkWebView->isHidden());
    EXPECT_FALSE(platform::UIApplication::shared().isNetworkActivityIndicatorVisible());
    EXPECT_EQ(evaluate(*page, "document.title"), "Intranet home");
    EXPECT_EQ(textOf(*page, "page-title"), "Intranet home");
    EXPECT_EQ(textOf(*page, "session-state"), "signed out");
    // The site heard of the page's load event: the page's own script ran.
    EXPECT_TRUE(waitUntil([&] { return !site.loadedPages().empty(); }));
    EXPECT_EQ(site.loadedPages(), std::vector<std::string>{"/index.html"});

    // The web view is in the app's window and shown; the connection-lost view is not.
    GtkWindow* window = mainWindow().window();
    // The first run opens the window at the desktop-sized screen; the views fill what the
    // title bar leaves of it.
    int width = 0;
    int height = 0;
    gtk_window_get_default_size(window, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    GtkWidget* area = gtk_window_get_child(window);
    EXPECT_EQ(platform::UIApplication::shared().keyWindow()->frame(),
              (platform::CGRect{0, 0, double(gtk_widget_get_width(area)),
                                double(gtk_widget_get_height(area))}));
    GtkWidget* webView = GTK_WIDGET(webViewOf(*page));
    ASSERT_NE(webView, nullptr);
    EXPECT_EQ(gtk_widget_get_root(webView), GTK_ROOT(window));
    EXPECT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(webView); }));
    GtkWidget* lost = mainWindow().renderer().widgetFor(*page->connectionLostView);
    EXPECT_TRUE(lost == nullptr || !gtk_widget_is_visible(lost));

    // The page may be drawn a few frames after it loaded.
    const auto picture = artifactsFolder() / "first-page.png";
    PixelCount count;
    const bool drawn = waitUntil([&] {
      GdkTexture* texture = drawWindow(window);
      if (texture == nullptr)
        return false;
      count = countPixels(texture, webView, window);
      gdk_texture_save_to_png(texture, picture.c_str());
      g_object_unref(texture);
      return looksDrawn(count);
    });
    std::cout << "Screenshot of the first page: " << picture.string() << " ("
              << count.distinctColours << " colours in the web view's area)" << std::endl;
    EXPECT_TRUE(drawn) << "the web view's area looks blank: " << count.distinctColours
                       << " colours, " << count.nonWhitePixels << " of " << count.pixels
                       << " pixels not white";
  }));
}

}  // namespace
}  // namespace app_e2e
