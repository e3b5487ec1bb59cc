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

// Clicks the button and waits for the panel its script shows.
std::shared_ptr<UIAlertController> panelAfterClicking(ViewController& page,
                                                      const std::string& buttonId,
                                                      std::unique_ptr<PendingScript>& script) {
  script = std::make_unique<PendingScript>(
      webViewOf(page), "document.getElementById('" + buttonId + "').click(); 'answered'");
  std::shared_ptr<UIAlertController> panel;
  waitUntil([&] {
    panel = std::dynamic_pointer_cast<UIAlertController>(page.presentedViewController());
    return panel != nullptr;
  });
  return panel;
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

}  // namespace
}  // namespace app_e2e
