// Pages opened from outside the app: a universal link and an opened notification each replace
// the window's whole content with a page of their own.

#include <gtest/gtest.h>

#include "AppTest.h"
#include "MainLoop.h"
#include "PageScripts.h"
#include "platform/push/OneSignal.h"
#include "platform/uikit/UIApplication.h"

namespace app_e2e {
namespace {

using namespace platform;

using AppOpenedPages = AppTest;

// Waits until the window's root is a page other than the one given, shown in the app's
// window and fully loaded at the path.
std::shared_ptr<ViewController> newRootShowing(const std::shared_ptr<ViewController>& previous,
                                               const std::string& path) {
  std::shared_ptr<ViewController> root;
  const bool replaced = waitUntil([&] {
    root = std::dynamic_pointer_cast<ViewController>(appWindow()->rootViewController());
    return root != nullptr && root != previous;
  });
  EXPECT_TRUE(replaced) << "the window's root is not a new page";
  if (!replaced)
    return nullptr;
  EXPECT_EQ(navigation(), nullptr);
  EXPECT_TRUE(waitForPage(*root, path));
  EXPECT_TRUE(waitUntil([&] { return !root->activityIndicatorView->isAnimating(); }));
  GtkWidget* webView = GTK_WIDGET(webViewOf(*root));
  EXPECT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(webView); }));
  EXPECT_EQ(gtk_widget_get_root(webView), GTK_ROOT(mainWindow().window()));
  return root;
}

TEST_F(AppOpenedPages, UniversalLinkAndOpenedNotificationReplaceTheRoot) {
  EXPECT_TRUE(runApp([&] {
    const auto first = rootPage();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(firstPageLoaded(*first));
    GtkWidget* firstView = GTK_WIDGET(webViewOf(*first));

    auto& application = UIApplication::shared();
    const NSUserActivity link{NSUserActivity::browsingWebType,
                              URL::fromString(siteAddress("/news.html"))};
    EXPECT_TRUE(appDelegate()->applicationContinueUserActivity(application, link, [] {}));
    const auto linked = newRootShowing(first, "/news.html");
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(textOf(*linked, "page-title"), "Company news");
    // The first page left the window with its navigation controller.
    EXPECT_TRUE(waitUntil([&] { return !gtk_widget_get_mapped(firstView); }));

    OSNotificationPayload payload;
    payload.additionalData = nlohmann::json{{"targetUrl", siteAddress("/index.html")}};
    OneSignal::deliverOpened(OSNotificationOpenedResult{OSNotification{payload}});
    const auto opened = newRootShowing(linked, "/index.html");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(textOf(*opened, "page-title"), "Intranet home");
  }));
}

}  // namespace
}  // namespace app_e2e
