// The page's script panels: alert and confirm become alert controllers titled with the page's
// host, shown as panels by the desktop, and the script waits for the user's answer.

#include <gtest/gtest.h>

#include "AppTest.h"
#include "MainLoop.h"
#include "PageScripts.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/Presentations.h"
#include "platform/uikit/UIAlertController.h"

namespace app_e2e {
namespace {

using platform::UIAlertController;
using platform::desktop::DesktopBackend;

using AppPanels = AppTest;

// Waits for the panel the page's script shows.
std::shared_ptr<UIAlertController> panelOf(ViewController& page) {
  std::shared_ptr<UIAlertController> panel;
  waitUntil([&] {
    panel = std::dynamic_pointer_cast<UIAlertController>(page.presentedViewController());
    return panel != nullptr;
  });
  return panel;
}

// Clicks the button and waits for the panel its script shows.
std::shared_ptr<UIAlertController> panelAfterClicking(ViewController& page,
                                                      const std::string& buttonId,
                                                      std::unique_ptr<PendingScript>& script) {
  script = std::make_unique<PendingScript>(
      webViewOf(page), "document.getElementById('" + buttonId + "').click(); 'answered'");
  return panelOf(page);
}

// The button with the caption in the window, or null.
GtkWidget* buttonLabelled(GtkWidget* root, const std::string& caption) {
  if (GTK_IS_BUTTON(root)) {
    const char* label = gtk_button_get_label(GTK_BUTTON(root));
    if (label != nullptr && label == caption)
      return root;
  }
  for (GtkWidget* child = gtk_widget_get_first_child(root); child != nullptr;
       child = gtk_widget_get_next_sibling(child)) {
    if (GtkWidget* found = buttonLabelled(child, caption))
      return found;
  }
  return nullptr;
}

std::vector<std::string> actionTitles(const UIAlertController& panel) {
  std::vector<std::string> titles;
  for (const auto& action : panel.actions())
    titles.push_back(action->title());
  return titles;
}

TEST_F(AppPanels, AlertAndConfirmWaitForTheUsersAnswer) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));

    {
      SCOPED_TRACE("alert");
      std::unique_ptr<PendingScript> script;
      const auto alert = panelAfterClicking(*page, "alert-button", script);
      ASSERT_NE(alert, nullptr) << "no panel was presented";
      EXPECT_EQ(alert->title(), "127.0.0.1");
      EXPECT_EQ(alert->message(), "Hello from the intranet");
      EXPECT_EQ(actionTitles(*alert), std::vector<std::string>{"OK"});
      GtkWindow* window = DesktopBackend::instance().presentations().windowFor(*alert);
      ASSERT_NE(window, nullptr) << "the backend shows no window for the panel";
      EXPECT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); }));
      // The script cannot go on while its alert waits.
      EXPECT_FALSE(script->finished());

      alert->tapActionAtIndex(0);
      ASSERT_TRUE(waitUntil([&] { return script->finished(); })) << "the script never went on";
      EXPECT_EQ(script->result(), "answered") << script->error();
      EXPECT_EQ(page->presentedViewController(), nullptr);
      EXPECT_EQ(DesktopBackend::instance().presentations().windowFor(*alert), nullptr);
    }

    const struct {
      size_t button;
      const char* answer;
    } taps[] = {{0, "confirmed"}, {1, "cancelled"}};
    for (const auto& tap : taps) {
      SCOPED_TRACE(std::string("confirm, then ") + tap.answer);
      std::unique_ptr<PendingScript> script;
      const auto confirm = panelAfterClicking(*page, "confirm-button", script);
      ASSERT_NE(confirm, nullptr) << "no panel was presented";
      EXPECT_EQ(confirm->title(), "127.0.0.1");
      EXPECT_EQ(confirm->message(), "Proceed?");
      EXPECT_EQ(actionTitles(*confirm), (std::vector<std::string>{"OK", "Cancel"}));
      EXPECT_NE(DesktopBackend::instance().presentations().windowFor(*confirm), nullptr);
      EXPECT_FALSE(script->finished());

      confirm->tapActionAtIndex(tap.button);
      ASSERT_TRUE(waitUntil([&] { return script->finished(); })) << "the script never went on";
      EXPECT_EQ(textOf(*page, "confirm-result"), tap.answer);
      EXPECT_EQ(page->presentedViewController(), nullptr);
    }
  }));
}

// A page that puts megabytes into an alert gets its panel, and its script goes on once the
// panel is answered; a window frozen laying the text out would never get that far.
TEST_F(AppPanels, AHugeAlertIsShownAndAnswered) {
  EXPECT_TRUE(runApp([&] {
    const auto page = rootPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(firstPageLoaded(*page));

    constexpr size_t kMessageBytes = size_t{10} * 1024 * 1024;
    const PendingScript script(
        webViewOf(*page), "alert('x'.repeat(" + std::to_string(kMessageBytes) + ")); 'answered'");
    const auto alert = panelOf(*page);
    ASSERT_NE(alert, nullptr) << "no panel was presented";
    ASSERT_TRUE(alert->message().has_value());
    EXPECT_EQ(alert->message()->size(), kMessageBytes);
    GtkWindow* window = DesktopBackend::instance().presentations().windowFor(*alert);
    ASSERT_NE(window, nullptr) << "the backend shows no window for the panel";
    ASSERT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); }));
    EXPECT_FALSE(script.finished());

    GtkWidget* ok = buttonLabelled(GTK_WIDGET(window), "OK");
    ASSERT_NE(ok, nullptr);
    g_signal_emit_by_name(ok, "clicked");
    ASSERT_TRUE(waitUntil([&] { return script.finished(); })) << "the script never went on";
    EXPECT_EQ(script.result(), "answered") << script.error();
    EXPECT_EQ(page->presentedViewController(), nullptr);
  }));
}

}  // namespace
}  // namespace app_e2e
