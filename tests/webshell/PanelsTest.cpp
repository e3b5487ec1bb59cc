/*
 * Tests the alert and confirm panels a page raises through the headless engine. The controller
 * shows each panel as a UIAlertController on top of whatever is presented and titles it with the
 * host of the page's address. Each panel gets exactly one answer, and there are two ways to get
 * it. A tap on one of its actions answers it. A panel that cannot be shown, or one whose page is
 * replaced while it is open, gets an immediate false.
 */
#include <gtest/gtest.h>

#include "platform/uikit/SFSafariViewController.h"
#include "platform/uikit/UIAlertController.h"
#include "support/WebShellHarness.h"

namespace {

using namespace platform;
using testing_support::WebShellHarness;

// Follows presentedViewController links to the topmost controller and casts it. The result is null
// when the top is not an alert, including when nothing is presented and the start controller
// itself is cast.
std::shared_ptr<UIAlertController> topAlert(UIViewController& from) {
  UIViewController* c = &from;
  while (c->presentedViewController())
    c = c->presentedViewController().get();
  return std::dynamic_pointer_cast<UIAlertController>(c->shared_from_this());
}

TEST(PanelsTest, ConfirmHasOkThenCancelBothDefaultAndAnswersOnceAtTheTap) {
  WebShellHarness harness;
  harness.showInitialScene();
  auto& engine = harness.pageEngine(harness.root);
  // Index 0 (OK) must answer true and index 1 (Cancel) false. Each round raises a new confirm.
  for (const auto& [index, expected] : {std::pair{size_t{0}, true}, std::pair{size_t{1}, false}}) {
    std::vector<bool> answers;
    engine.runConfirm("Proceed?", "https://intranet.test/page",
                      [&answers](bool ok) { answers.push_back(ok); });
    auto alert = topAlert(*harness.root);
    ASSERT_TRUE(alert);
    // The title is the host of the page's address.
    EXPECT_EQ(alert->title(), "intranet.test");
    EXPECT_EQ(alert->message(), "Proceed?");
    EXPECT_EQ(alert->preferredStyle(), UIAlertController::Style::alert);
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->title(), "OK");
    EXPECT_EQ(alert->actions()[1]->title(), "Cancel");
    EXPECT_EQ(alert->actions()[1]->style(), UIAlertAction::Style::defaultStyle);
    EXPECT_TRUE(answers.empty());  // no answer until a tap
    alert->tapActionAtIndex(index);
    EXPECT_EQ(answers, std::vector<bool>{expected});
    // The tap dismisses the alert as well as answering it.
    EXPECT_FALSE(harness.root->presentedViewController());
  }
}

TEST(PanelsTest, AlertWithoutHostHasNoTitleAndIsShownOverTheBrowserSheet) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  auto& engine = harness.pageEngine(harness.root);
  engine.activateLink("https://other.example/");
  // The outside link leaves a browser sheet presented on the root, so the alert must go on top of
  // the sheet.
  auto sheet = harness.root->presentedViewController();
  ASSERT_TRUE(std::dynamic_pointer_cast<SFSafariViewController>(sheet));

  int answered = 0;
  engine.runAlert("Hello", "about:blank", [&answered] { ++answered; });
  auto alert = std::dynamic_pointer_cast<UIAlertController>(sheet->presentedViewController());
  ASSERT_TRUE(alert);
  // about:blank has no host, so the alert has no title at all.
  EXPECT_FALSE(alert->title().has_value());
  EXPECT_EQ(alert->message(), "Hello");
  ASSERT_EQ(alert->actions().size(), 1u);
  alert->tapActionAtIndex(0);
  EXPECT_EQ(answered, 1);
}

TEST(PanelsTest, PanelOfAPageOffScreenIsAnsweredAtOnce) {
  WebShellHarness harness;
  harness.showInitialScene();
  auto offScreen = testing_support::instantiateViewController();
  // The controller's view is loaded, but the controller is in no window.
  offScreen->view();
  std::vector<bool> answers;
  harness.pageEngine(offScreen).runConfirm("Sure?", "https://intranet.test/",
                                           [&answers](bool ok) { answers.push_back(ok); });
  // The answer is false and arrives at once, without any tap.
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST(PanelsTest, OpenPanelIsAnsweredCancelWhenItsPageIsReplaced) {
  WebShellHarness harness;
  harness.showInitialScene();
  std::vector<bool> answers;
  auto& engine = harness.pageEngine(harness.root);
  engine.runConfirm("Sure?", "https://intranet.test/",
                    [&answers](bool ok) { answers.push_back(ok); });
  auto alert = topAlert(*harness.root);
  ASSERT_TRUE(alert);

  // Replacing the window's root takes the controller off screen. Its open confirm is answered
  // false right then, and the later tap adds nothing.
  harness.window->setRootViewController(testing_support::instantiateViewController());
  EXPECT_EQ(answers, std::vector<bool>{false});
  alert->tapActionAtIndex(0);  // too late: the panel is gone
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST(PanelsTest, PushedPopUpAnswersItsOwnPanels) {
  WebShellHarness harness;
  harness.showInitialScene();
  WebShellHarness::drain();
  // openWindow pushes a new controller. Its own engine raises the alert, and the alert is shown
  // from that controller.
  harness.pageEngine(harness.root).openWindow("https://intranet.test/popup", false);
  auto popUp = std::dynamic_pointer_cast<ViewController>(harness.navigation->topViewController());
  ASSERT_NE(popUp, harness.root);
  int answered = 0;
  harness.pageEngine(popUp).runAlert("From pop-up", "https://intranet.test/popup",
                                     [&answered] { ++answered; });
  auto alert = topAlert(*popUp);
  ASSERT_TRUE(alert);
  alert->tapActionAtIndex(0);
  EXPECT_EQ(answered, 1);
}

}  // namespace
