// Alerts and the in-app browser as modal windows.

#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "platform/desktop/BrowserSheet.h"
#include "platform/desktop/CookieReading.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/GtkStartup.h"
#include "platform/desktop/MainWindow.h"
#include "platform/desktop/Presentations.h"
#include "platform/desktop/WebsiteDataSessions.h"
#include "platform/uikit/SFSafariViewController.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"

namespace {

using namespace platform;
using desktop::DesktopBackend;
using desktop_testing::waitFor;

// Every widget of the type under the root, in tree order.
void collect(GtkWidget* root, GType type, std::vector<GtkWidget*>& found) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(root, type))
    found.push_back(root);
  for (GtkWidget* child = gtk_widget_get_first_child(root); child != nullptr;
       child = gtk_widget_get_next_sibling(child)) {
    collect(child, type, found);
  }
}

std::vector<std::string> labelTexts(GtkWindow* window) {
  std::vector<GtkWidget*> labels;
  collect(gtk_window_get_child(window), GTK_TYPE_LABEL, labels);
  std::vector<std::string> texts;
  for (GtkWidget* label : labels) {
    // Button captions are the buttons' business.
    if (gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON) == nullptr) {
      texts.emplace_back(gtk_label_get_text(GTK_LABEL(label)));
    }
  }
  return texts;
}

std::vector<GtkWidget*> buttons(GtkWindow* window) {
  std::vector<GtkWidget*> found;
  collect(gtk_window_get_child(window), GTK_TYPE_BUTTON, found);
  return found;
}

class PresentationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installs the backend before the first view reports to it.
    ASSERT_NE(dynamic_cast<DesktopBackend*>(&Backend::current()), nullptr);
    window = std::make_shared<UIWindow>(CGRect{0, 0, 375, 667});
    root = std::make_shared<UIViewController>(std::nullopt, nullptr);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // The presented windows belong to the app's window, as in the running app.
    desktop::GtkStartup::ensureInitialized();
    appWindow = GTK_WINDOW(gtk_window_new());
    gtk_window_present(appWindow);
    presentations().setParentWindow(appWindow);
  }
  void TearDown() override {
    root->dismissViewControllerAnimated(false, nullptr);
    UIApplication::shared().reset();
    presentations().setParentWindow(nullptr);
    gtk_window_destroy(appWindow);
  }

  std::shared_ptr<UIAlertController> alertWithActions(std::optional<std::string> title) {
    auto alert = std::make_shared<UIAlertController>(std::move(title), "Delete the draft?",
                                                     UIAlertController::Style::alert);
    for (const auto& [name, style] : std::vector<std::pair<std::string, UIAlertAction::Style>>{
             {"Cancel", UIAlertAction::Style::cancel},
             {"Delete", UIAlertAction::Style::destructive}}) {
      alert->addAction(UIAlertAction::actionWithTitle(
          name, style, [this](const UIAlertAction& action) { tapped.push_back(action.title()); }));
    }
    return alert;
  }

  desktop::Presentations& presentations() { return DesktopBackend::instance().presentations(); }

  GtkWindow* appWindow = nullptr;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIViewController> root;
  std::vector<std::string> tapped;
};

TEST_F(PresentationsTest, AlertShowsTitleMessageAndOneButtonPerActionInOrder) {
  const auto alert = alertWithActions("Drafts");
  root->presentViewController(alert, true, nullptr);
  GtkWindow* panel = presentations().windowFor(*alert);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(gtk_window_get_modal(panel));
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(panel)));
  EXPECT_EQ(gtk_window_get_transient_for(panel), appWindow);
  EXPECT_EQ(labelTexts(panel), (std::vector<std::string>{"Drafts", "Delete the draft?"}));
  const auto shown = buttons(panel);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(shown[0])), "Cancel");
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(shown[1])), "Delete");

  g_signal_emit_by_name(shown[1], "clicked");
  EXPECT_EQ(tapped, std::vector<std::string>{"Delete"});
  EXPECT_EQ(presentations().windowFor(*alert), nullptr);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PresentationsTest, AlertWithoutTitleShowsNoTitleAndClosingItTapsCancel) {
  const auto alert = alertWithActions(std::nullopt);
  root->presentViewController(alert, true, nullptr);
  GtkWindow* panel = presentations().windowFor(*alert);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(labelTexts(panel), std::vector<std::string>{"Delete the draft?"});

  gtk_window_close(panel);
  EXPECT_EQ(tapped, std::vector<std::string>{"Cancel"});
  EXPECT_EQ(presentations().windowFor(*alert), nullptr);
}

TEST_F(PresentationsTest, BrowserSheetLoadsInAPrivateSessionAndDoneDismissesIt) {
  testing_support::LoopbackServer server;
  server.respond("/outside", desktop_testing::page(
                                 "<script>document.cookie = 'sheet_only=1; path=/'</script>"));
  const auto sheet =
      std::make_shared<SFSafariViewController>(*URL::fromString(server.url("/outside")));
  root->presentViewController(sheet, true, nullptr);
  GtkWindow* browser = presentations().windowFor(*sheet);
  ASSERT_NE(browser, nullptr);
  WebKitWebView* page = desktop::BrowserSheet::webViewOf(browser);
  ASSERT_TRUE(
      waitFor([&] { return !webkit_web_view_is_loading(page) && server.requests().size() == 1; }));
  EXPECT_NE(webkit_web_view_get_network_session(page), desktop::WebsiteDataSessions::app());
  std::optional<std::vector<HTTPCookie>> sheetCookies;
  desktop::readAllCookies(webkit_web_view_get_network_session(page),
                          [&](std::vector<HTTPCookie> all) { sheetCookies = std::move(all); });
  ASSERT_TRUE(waitFor([&] { return sheetCookies.has_value(); }));
  ASSERT_EQ(sheetCookies->size(), 1u);
  EXPECT_EQ(sheetCookies->front().name, "sheet_only");

  std::optional<std::vector<HTTPCookie>> appCookies;
  Backend::current().getAllCookies(
      [&](std::vector<HTTPCookie> all) { appCookies = std::move(all); });
  ASSERT_TRUE(waitFor([&] { return appCookies.has_value(); }));
  for (const auto& cookie : *appCookies)
    EXPECT_NE(cookie.name, "sheet_only");

  g_signal_emit_by_name(desktop::BrowserSheet::doneButtonOf(browser), "clicked");
  EXPECT_EQ(presentations().windowFor(*sheet), nullptr);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
