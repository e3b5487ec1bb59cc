// Back and forward as a desktop user goes there: Alt+Left and Alt+Right, the mouse's back and
// forward buttons and the header bar's back button, which is there only while the page has
// somewhere to go back to. A pushed pop-up screen shows its navigation bar in the header bar,
// and Escape or Alt+Left leave it as its Back button does. The refresh keys show the page
// refreshing while the reload is under way.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "AppTest.h"
#include "KeyPresses.h"
#include "MainLoop.h"
#include "PageScripts.h"
#include "Screenshots.h"
#include "platform/uikit/UINavigationController.h"

namespace app_e2e {
namespace {

using AppBackForward = AppTest;

// Saves a picture of the app's window once the web view's area is drawn.
void saveScreenshot(GtkWidget* webView, const std::string& name) {
  GtkWindow* window = mainWindow().window();
  const auto picture = artifactsFolder() / name;
  const bool drawn = waitUntil([&] {
    GdkTexture* texture = drawWindow(window);
    if (texture == nullptr)
      return false;
    const bool looks = looksDrawn(countPixels(texture, webView, window));
    gdk_texture_save_to_png(texture, picture.c_str());
    g_object_unref(texture);
    return looks;
  });
  std::cout << "Screenshot: " << picture.string() << std::endl;
  EXPECT_TRUE(drawn) << "the web view's area looks blank in " << picture.string();
}

bool shown(GtkButton* button) {
  return gtk_widget_get_mapped(GTK_WIDGET(button));
}

TEST_F(AppBackForward, KeysMouseButtonsAndTheBackButtonMoveThroughTheHistory) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));
    GtkButton* back = mainWindow().historyBackButton();
    EXPECT_FALSE(shown(back)) << "a back button on the first page";

    ASSERT_TRUE(click(*page, "site-link"));
    ASSERT_TRUE(waitForPage(*page, "/news.html"));
    EXPECT_TRUE(waitUntil([&] { return shown(back); })) << "no back button after a link";
    EXPECT_FALSE(shown(mainWindow().screenBackButton()));
    saveScreenshot(GTK_WIDGET(webViewOf(*page)), "back-button.png");

    GtkWindow* window = mainWindow().window();
    const struct {
      const char* name;
      std::function<bool()> back;
      std::function<bool()> forward;
    } ways[] = {
        {"keys", [&] { return pressKeys(window, "alt+Left"); },
         [&] { return pressKeys(window, "alt+Right"); }},
        {"mouse buttons", [&] { return clickMouseButton(window, 8); },
         [&] { return clickMouseButton(window, 9); }},
    };
    for (const auto& way : ways) {
      SCOPED_TRACE(way.name);
      ASSERT_TRUE(way.back());
      EXPECT_TRUE(waitForPage(*page, "/index.html"));
      EXPECT_TRUE(waitUntil([&] { return !shown(back); })) << "a back button with no history";
      ASSERT_TRUE(way.forward());
      EXPECT_TRUE(waitForPage(*page, "/news.html"));
      EXPECT_TRUE(waitUntil([&] { return shown(back); }));
    }

    gtk_widget_activate(GTK_WIDGET(back));
    EXPECT_TRUE(waitForPage(*page, "/index.html"));
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
  }));
}

TEST_F(AppBackForward, PushedScreenHasItsBarInTheHeaderAndEscapeOrAltLeftLeaveIt) {
  EXPECT_TRUE(runApp([&] {
    auto* stack = navigation();
    ASSERT_NE(stack, nullptr);
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));
    GtkWindow* window = mainWindow().window();
    GtkButton* screenBack = mainWindow().screenBackButton();
    GtkWidget* content = gtk_window_get_child(window);

    for (const std::string keys : {"Escape", "alt+Left"}) {
      SCOPED_TRACE(keys);
      ASSERT_TRUE(click(*page, "popup-button"));
      ASSERT_TRUE(waitUntil([&] { return stack->viewControllers().size() == 2; }));
      const auto popUp = topPage();
      ASSERT_TRUE(waitForPage(*popUp, "/popup.html"));
      GtkWidget* popUpView = GTK_WIDGET(webViewOf(*popUp));
      // The bar's Back button is in the header bar, and the page has the whole content area.
      EXPECT_TRUE(waitUntil([&] { return shown(screenBack); })) << "no Back button";
      EXPECT_STREQ(gtk_button_get_label(screenBack),
                   stack->navigationBar()->backButton()->title().c_str());
      EXPECT_FALSE(shown(mainWindow().historyBackButton()));
      EXPECT_EQ(mainWindow().renderer().widgetFor(*stack->navigationBar()), nullptr);
      EXPECT_TRUE(waitUntil([&] {
        const graphene_point_t corner = GRAPHENE_POINT_INIT(0, 0);
        graphene_point_t origin;
        return gtk_widget_compute_point(popUpView, content, &corner, &origin) && origin.y == 0 &&
               gtk_widget_get_height(popUpView) == gtk_widget_get_height(content);
      })) << "the pop-up's page does not fill the content area";
      if (keys == "Escape")
        saveScreenshot(popUpView, "pushed-pop-up.png");

      gtk_widget_grab_focus(popUpView);
      ASSERT_TRUE(pressKeys(window, keys));
      EXPECT_TRUE(waitUntil([&] { return stack->viewControllers().size() == 1; }))
          << "the pushed screen stayed";
      EXPECT_EQ(topPage(), page);
      EXPECT_TRUE(waitUntil([&] { return !shown(screenBack); }));
      EXPECT_TRUE(showsPage(*page, "/index.html"));
    }
  }));
}

TEST_F(AppBackForward, RefreshKeyShowsTheRefreshUntilTheReloadEnds) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));
    GtkWidget* indicator = GTK_WIDGET(mainWindow().refreshingIndicator());
    EXPECT_FALSE(gtk_widget_get_visible(indicator));

    // Every change of the indicator, with the control's state at that moment: the reload may
    // be quick, so nothing is looked for at a moment of its own.
    struct Change {
      bool visible;
      bool spinning;
      bool refreshing;
    };
    struct Watch {
      std::vector<Change> changes;
      ViewController* page;
    } watch{{}, page.get()};
    const gulong handler = g_signal_connect(
        indicator, "notify::visible", G_CALLBACK(+[](GtkWidget* widget, GParamSpec*, Watch* w) {
          w->changes.push_back({bool(gtk_widget_get_visible(widget)),
                                bool(gtk_spinner_get_spinning(GTK_SPINNER(widget))),
                                w->page->refreshControl->isRefreshing()});
        }),
        &watch);

    ASSERT_TRUE(pressKeys(mainWindow().window(), "F5"));
    EXPECT_TRUE(waitUntil([&] {
      return watch.changes.size() >= 2 && !page->refreshControl->isRefreshing();
    })) << "the refresh was not shown, or did not end";
    g_signal_handler_disconnect(indicator, handler);
    ASSERT_EQ(watch.changes.size(), 2u) << "the indicator was not shown once";
    EXPECT_TRUE(watch.changes[0].visible && watch.changes[0].spinning &&
                watch.changes[0].refreshing);
    EXPECT_FALSE(watch.changes[1].visible || watch.changes[1].refreshing);
    EXPECT_TRUE(waitForPage(*page, "/index.html"));
  }));
}

}  // namespace
}  // namespace app_e2e
