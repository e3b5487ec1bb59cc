// Alerts and the in-app browser as modal windows.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "DesktopTestSupport.h"
#include "platform/desktop/AlertWindow.h"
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
  // Pre-order depth-first: a widget is tested before its children, so a label inside a button
  // comes after the button.
  if (G_TYPE_CHECK_INSTANCE_TYPE(root, type))
    found.push_back(root);
  for (GtkWidget* child = gtk_widget_get_first_child(root); child != nullptr;
       child = gtk_widget_get_next_sibling(child)) {
    collect(child, type, found);
  }
}

// For an alert panel the result is its title, when there is one, followed by its message, as the
// tests below expect.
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

// Buttons in tree order, which the tests expect to match the order in which the actions were
// added.
std::vector<GtkWidget*> buttons(GtkWindow* window) {
  std::vector<GtkWidget*> found;
  collect(gtk_window_get_child(window), GTK_TYPE_BUTTON, found);
  return found;
}

// Each test gets a key window with a bare root controller to present from, and a real GTK window
// that the presented panels are made transient for.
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
  // Dismisses whatever a test left presented. The parent is cleared before the window is
  // destroyed, so the presentations keep no pointer to a destroyed window.
  void TearDown() override {
    root->dismissViewControllerAnimated(false, nullptr);
    UIApplication::shared().reset();
    presentations().setParentWindow(nullptr);
    gtk_window_destroy(appWindow);
  }

  // Adds Cancel then Delete, with cancel and destructive styles. Each handler appends its title to
  // tapped, so the taps can be checked in order.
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

  // Reached through DesktopBackend::instance(), so it outlives each test; TearDown therefore
  // clears its parent window.
  desktop::Presentations& presentations() { return DesktopBackend::instance().presentations(); }

  GtkWindow* appWindow = nullptr;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIViewController> root;
  std::vector<std::string> tapped;
};

// Clicking Delete runs its handler, removes the panel and leaves the root with nothing presented.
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

// Closing the panel's window taps the cancel-style action, as if Cancel were clicked.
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

// What the panel shows of a text: all of it, or its start cut before a character, within the
// limit, ending with an ellipsis.
void expectShownOf(const std::string& shown, const std::string& text, size_t limit) {
  // Checked first, so a cut inside a multibyte character fails here.
  ASSERT_TRUE(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr));
  // Lengths are counted in characters, not bytes; a text of exactly the limit is shown whole.
  if (g_utf8_strlen(text.data(), static_cast<gssize>(text.size())) <= static_cast<glong>(limit)) {
    EXPECT_EQ(shown, text);
    return;
  }
  const std::string ellipsis = "…";
  // A cut text is exactly limit characters including the ellipsis: with limit 4, "abcdef" must
  // give "abc…".
  EXPECT_EQ(g_utf8_strlen(shown.data(), static_cast<gssize>(shown.size())),
            static_cast<glong>(limit));
  ASSERT_TRUE(shown.ends_with(ellipsis)) << shown;
  // The ellipsis takes three bytes in UTF-8. Dropping that byte count leaves the kept prefix,
  // which is compared with the start of the text.
  EXPECT_TRUE(text.starts_with(shown.substr(0, shown.size() - ellipsis.size())));
}

// Appends whole copies until the text is at least bytes long, so it may overshoot by less than one
// part: repeated("ab", 5) gives "ababab".
std::string repeated(const std::string& part, size_t bytes) {
  std::string text;
  // Reserving the final size up front keeps the ten-megabyte case from regrowing.
  text.reserve(bytes + part.size());
  while (text.size() < bytes)
    text += part;
  return text;
}

// Each case presents an alert and checks the cut title and message. It checks that the controller
// keeps the full message and that the panel's natural size fits a 1024 by 768 screen, then
// dismisses the alert before the next case. The cases of exactly the limit and one character more
// pin the boundary: the first is shown whole, the second is cut.
TEST_F(PresentationsTest, LongTextsAreShownCutInAPanelThatFitsTheScreen) {
  constexpr size_t kMessageLimit = desktop::AlertWindow::kMaxShownMessageCharacters;
  constexpr size_t kTitleLimit = desktop::AlertWindow::kMaxShownTitleCharacters;
  // A small screen: the panel is measured, not shown, so the real screen does not matter.
  constexpr int kScreenWidth = 1024;
  constexpr int kScreenHeight = 768;
  const struct {
    const char* name;
    std::string title;
    std::string message;
  } cases[] = {
      {"ten megabytes of sentences", "Page",
       repeated("All work and no play makes a dull day. ", std::size_t{10} * 1024 * 1024)},
      {"one word of 5,000 characters", "Page", std::string(5000, 'x')},
      // Characters of one to four bytes: a cut by bytes would split one.
      {"characters of many lengths", "Page", repeated("aä€😀", 40'000)},
      {"thousands of short lines", "Page", repeated("line\n", 20'000)},
      {"as many characters as shown", "Page", std::string(kMessageLimit, 'x')},
      {"one character more", "Page", std::string(kMessageLimit + 1, 'x')},
      {"a long title", std::string(kTitleLimit + 1, 'x'), "Delete the draft?"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const auto alert = std::make_shared<UIAlertController>(test.title, test.message,
                                                           UIAlertController::Style::alert);
    alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertAction::Style::defaultStyle,
                                                    [](const UIAlertAction&) {}));
    root->presentViewController(alert, true, nullptr);
    GtkWindow* panel = presentations().windowFor(*alert);
    ASSERT_NE(panel, nullptr);

    const auto texts = labelTexts(panel);
    ASSERT_EQ(texts.size(), 2u);
    expectShownOf(texts[0], test.title, kTitleLimit);
    expectShownOf(texts[1], test.message, kMessageLimit);
    // Only the label is cut; the controller's message stays whole.
    EXPECT_EQ(alert->message(), test.message);
    int width = 0;
    int height = 0;
    // Natural width with no height limit, then natural height at that width.
    gtk_widget_measure(GTK_WIDGET(panel), GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &width, nullptr,
                       nullptr);
    gtk_widget_measure(GTK_WIDGET(panel), GTK_ORIENTATION_VERTICAL, width, nullptr, &height,
                       nullptr, nullptr);
    EXPECT_LE(width, kScreenWidth);
    EXPECT_LE(height, kScreenHeight);
    const auto shown = buttons(panel);
    ASSERT_EQ(shown.size(), 1u);
    // Clicking OK dismisses the panel, so the root is free for the next case.
    g_signal_emit_by_name(shown[0], "clicked");
    EXPECT_EQ(presentations().windowFor(*alert), nullptr);
  }
}

// The sheet's page sets a cookie that must land in the sheet's own session and not in the app's
// store. Done then dismisses the sheet.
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
  const auto sheetCookies =
      desktop_testing::readCookiesUntil(webkit_web_view_get_network_session(page),
                                        [](const auto& cookies) { return !cookies.empty(); });
  ASSERT_TRUE(sheetCookies);
  ASSERT_EQ(sheetCookies->size(), 1u);
  EXPECT_EQ(sheetCookies->front().name, "sheet_only");

  std::optional<std::vector<HTTPCookie>> appCookies;
  // The backend answers asynchronously; the wait runs the main loop until it has.
  Backend::current().getAllCookies(
      [&](std::vector<HTTPCookie> all) { appCookies = std::move(all); });
  ASSERT_TRUE(waitFor([&] { return appCookies.has_value(); }));
  for (const auto& cookie : *appCookies)
    EXPECT_NE(cookie.name, "sheet_only");

  // Done removes both the GTK window and the presented controller.
  g_signal_emit_by_name(desktop::BrowserSheet::doneButtonOf(browser), "clicked");
  EXPECT_EQ(presentations().windowFor(*sheet), nullptr);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
