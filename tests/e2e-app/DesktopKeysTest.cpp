// The keys a GNOME user expects of an app kept open all day: Escape and Ctrl+W close the
// in-app browser sheet as its Done button does, and Ctrl+Q ends the app as closing its window
// does. The sheet shows its page's address and how far its load has come.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "AppProcess.h"
#include "AppTest.h"
#include "KeyPresses.h"
#include "MainLoop.h"
#include "PageScripts.h"
#include "platform/desktop/BrowserSheet.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/Presentations.h"
#include "platform/uikit/SFSafariViewController.h"

namespace app_e2e {
namespace {

using platform::SFSafariViewController;
namespace BrowserSheet = platform::desktop::BrowserSheet;
using platform::desktop::DesktopBackend;

using AppKeys = AppTest;

// The app runs as a program of its own, so this test also runs after another in this process.
class AppQuitKey : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(site.start()); }

  DemoSiteProcess site;
};

TEST_F(AppKeys, EscapeAndCtrlWCloseTheBrowserSheet) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));
    const std::string outside =
        "http://localhost:" + std::to_string(APP_E2E_PORT) + "/outside.html";

    for (const std::string keys : {"ctrl+w", "Escape"}) {
      SCOPED_TRACE(keys);
      // Each round starts at home, whatever the page that opened the sheet did meanwhile.
      ASSERT_TRUE(waitUntil([&] { return !webkit_web_view_is_loading(webViewOf(*page)); }));
      webkit_web_view_load_uri(webViewOf(*page), siteAddress("/index.html").c_str());
      ASSERT_TRUE(waitForPage(*page, "/index.html"));
      ASSERT_TRUE(click(*page, "outside-link"));
      const auto sheet = waitForSheet(*page);
      ASSERT_NE(sheet, nullptr);
      GtkWindow* window = DesktopBackend::instance().presentations().windowFor(*sheet);
      ASSERT_NE(window, nullptr);
      WebKitWebView* view = BrowserSheet::webViewOf(window);
      GtkWidget* progress = GTK_WIDGET(BrowserSheet::progressBarOf(window));
      // The progress bar is there while the page loads, and only then.
      EXPECT_EQ(gtk_widget_get_visible(progress), webkit_web_view_is_loading(view));
      ASSERT_TRUE(waitUntil([&] {
        const char* uri = webkit_web_view_get_uri(view);
        return gtk_widget_get_mapped(GTK_WIDGET(window)) && uri != nullptr && uri == outside &&
               !webkit_web_view_is_loading(view);
      })) << "the sheet did not load "
          << outside;
      EXPECT_EQ(gtk_label_get_text(BrowserSheet::addressLabelOf(window)), outside);
      EXPECT_FALSE(gtk_widget_get_visible(progress));

      // The page has the keyboard, as after the user's click into it.
      gtk_widget_grab_focus(GTK_WIDGET(view));
      ASSERT_TRUE(pressKeys(window, keys));
      EXPECT_TRUE(waitUntil([&] { return page->presentedViewController() == nullptr; }))
          << "the sheet stayed";
      EXPECT_EQ(DesktopBackend::instance().presentations().windowFor(*sheet), nullptr);
    }
  }));
}

TEST_F(AppQuitKey, CtrlQEndsTheAppInOrder) {
  // The program's bundle lives apart: runApp() is not called in this test.
  const std::filesystem::path bundle = makeAppBundle();
  const std::string id =
      nlohmann::json::parse(std::ifstream(bundle / "Info.json"))["CFBundleIdentifier"];
  // An app that ends in order keeps its window's size for the next run.
  const std::filesystem::path state =
      std::filesystem::path(g_get_user_state_dir()) / id / "window.ini";
  std::filesystem::remove(state);

  AppProcess app;
  ASSERT_TRUE(app.start(bundle, {"--ephemeral"}));
  EXPECT_TRUE(waitUntil([&] { return !site.loadedPages().empty(); }, std::chrono::seconds(60)))
      << "the program never loaded its page\n"
      << app.errors();
  EXPECT_TRUE(pressKeysInProcess(app.pid(), "ctrl+q"));
  EXPECT_TRUE(app.waitForEnd());
  EXPECT_TRUE(std::filesystem::exists(state)) << "the window's size was not kept";
  std::error_code ignored;
  std::filesystem::remove_all(bundle, ignored);
  std::filesystem::remove_all(state.parent_path(), ignored);
}

}  // namespace
}  // namespace app_e2e
