// Losing the connection and getting it back, for real: the test runs in a network namespace
// of its own (see run-offline.sh), where the system reports the network down while the demo
// site still answers on loopback. The namespace gets a default route when the test brings
// the network back; nothing is ever sent there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "AppTest.h"
#include "MainLoop.h"
#include "PageScripts.h"
#include "Screenshots.h"
#include "platform/desktop/StatusPage.h"
#include "platform/uikit/UIControl.h"
#include "webshell/Helper.h"

namespace app_e2e {
namespace {

using platform::UIButton;

// A link with a default route. Kernels without the dummy link type get a pair of virtual
// Ethernet links instead, both ends in the namespace.
constexpr const char* kBringNetworkBack =
    "if ! ip link add e2e-net type dummy 2>/dev/null; then"
    "  ip link add e2e-net type veth peer name e2e-peer && ip link set e2e-peer up;"
    "fi && ip link set e2e-net up && ip addr add 10.255.255.1/24 dev e2e-net"
    " && ip route add default dev e2e-net";

// The first button among the view's subviews, depth first.
std::shared_ptr<UIButton> findButton(const platform::UIView& view) {
  for (const auto& subview : view.subviews()) {
    if (auto button = std::dynamic_pointer_cast<UIButton>(subview))
      return button;
    if (auto button = findButton(*subview))
      return button;
  }
  return nullptr;
}

bool isShown(GtkWidget* widget) {
  return widget != nullptr && gtk_widget_is_visible(widget);
}

using AppOffline = AppTest;

TEST_F(AppOffline, LostConnectionShowsTheReloadButtonThatBringsThePageBack) {
  ASSERT_FALSE(Helper::isConnectedToNetwork())
      << "The system reports a network: this test must run in a network namespace with only "
         "loopback up, as ctest's app_e2e.AppOffline runs it (tests/e2e-app/run-offline.sh).";

  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));
    auto& renderer = mainWindow().renderer();
    GtkWidget* webView = GTK_WIDGET(webViewOf(*page));

    // The site goes away; a pull to refresh fails while the network is down.
    site.stop();
    page->refreshControl->userPull();
    ASSERT_TRUE(waitUntil([&] {
      return !page->connectionLostView->isHidden() && !page->refreshControl->isRefreshing();
    })) << "the connection-lost view never appeared";
    EXPECT_TRUE(page->wkWebView->isHidden());
    EXPECT_FALSE(page->activityIndicatorView->isAnimating());
    // The failed load leaves the page it had, and no error page of the engine's own.
    EXPECT_TRUE(showsPage(*page, "/index.html"));
    EXPECT_TRUE(waitUntil([&] {
      return isShown(renderer.widgetFor(*page->connectionLostView)) && !isShown(webView);
    })) << "the window does not show the connection-lost view in place of the page";
    // It looks like a GNOME app's status page: the offline icon and a heading above the text.
    GtkWidget* statusPage = renderer.contentFor(*page->connectionLostView);
    ASSERT_NE(statusPage, nullptr);
    EXPECT_TRUE(waitUntil([&] {
      return gtk_widget_get_mapped(platform::desktop::StatusPage::iconOf(statusPage)) &&
             gtk_widget_get_mapped(platform::desktop::StatusPage::headingOf(statusPage));
    })) << "the status page's icon and heading are not shown";
    const auto picture = artifactsFolder() / "connection-lost.png";
    GdkTexture* texture = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (texture = drawWindow(mainWindow().window())); }))
        << "the window could not be drawn";
    if (texture != nullptr) {
      gdk_texture_save_to_png(texture, picture.c_str());
      g_object_unref(texture);
      std::cout << "Screenshot of the connection-lost view: " << picture.string() << std::endl;
    }

    // The site and the network come back.
    ASSERT_TRUE(site.start());
    ASSERT_EQ(std::system(kBringNetworkBack), 0) << "could not add a default route";
    ASSERT_TRUE(waitUntil([] { return Helper::isConnectedToNetwork(); }))
        << "the system never reported the network back";

    // Nothing but the button brings the page back.
    EXPECT_FALSE(page->connectionLostView->isHidden());
    EXPECT_TRUE(page->wkWebView->isHidden());

    const auto reload = findButton(*page->connectionLostView);
    ASSERT_NE(reload, nullptr) << "the connection-lost view has no button";
    EXPECT_EQ(reload->title(), "Reload");
    reload->tap();
    ASSERT_TRUE(waitUntil([&] { return page->connectionLostView->isHidden(); }))
        << "the connection-lost view stayed";
    EXPECT_FALSE(page->wkWebView->isHidden());
    ASSERT_TRUE(waitForPage(*page, "/index.html"));
    // The page came from the site that started again, which keeps a log of its own.
    EXPECT_TRUE(waitUntil([&] { return !site.loadedPages().empty(); }));
    EXPECT_EQ(site.loadedPages(), std::vector<std::string>{"/index.html"});
    EXPECT_TRUE(waitUntil([&] {
      return !isShown(renderer.widgetFor(*page->connectionLostView)) &&
             gtk_widget_get_mapped(webView);
    })) << "the window does not show the page again";
  }));
}

}  // namespace
}  // namespace app_e2e
