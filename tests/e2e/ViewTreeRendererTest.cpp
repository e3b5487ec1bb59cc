// The key window's UIView tree as GTK widgets.

#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/FixedPosition.h"
#include "platform/desktop/GtkStartup.h"
#include "platform/desktop/RefreshTarget.h"
#include "platform/desktop/ViewTreeRenderer.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/webkit/WKWebView.h"

namespace {

using namespace platform;
using platform::desktop::ViewTreeRenderer;

class ActionRecorder : public UIViewController {
 public:
  ActionRecorder() : UIViewController(std::nullopt, nullptr) {}
  bool performAction(std::string_view action, UIControl&) override {
    actions.emplace_back(action);
    return true;
  }
  std::vector<std::string> actions;
};

class ViewTreeRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The installed backend is the desktop one; views report their changes to it.
    ASSERT_NE(dynamic_cast<desktop::DesktopBackend*>(&Backend::current()), nullptr);
    desktop::GtkStartup::ensureInitialized();
    host = GTK_WIDGET(g_object_ref_sink(gtk_fixed_new()));
    renderer = std::make_unique<ViewTreeRenderer>(GTK_FIXED(host), "Intranet");
  }
  void TearDown() override {
    renderer.reset();
    g_object_unref(host);
  }

  // The views whose widgets are in the parent's widget, lowest first.
  std::vector<const UIView*> stacking(const UIView& parent,
                                      const std::vector<const UIView*>& candidates) const {
    std::vector<const UIView*> order;
    for (GtkWidget* child = gtk_widget_get_first_child(renderer->widgetFor(parent));
         child != nullptr; child = gtk_widget_get_next_sibling(child)) {
      for (const UIView* view : candidates) {
        if (renderer->widgetFor(*view) == child)
          order.push_back(view);
      }
    }
    return order;
  }

  GtkWidget* host = nullptr;
  std::unique_ptr<ViewTreeRenderer> renderer;
};

TEST_F(ViewTreeRendererTest, MirrorsFramesStackingVisibilityAndRemoval) {
  auto window = std::make_shared<UIWindow>(CGRect{0, 0, 375, 667});
  auto background = std::make_shared<UIView>(CGRect{0, 0, 375, 667});
  auto label = std::make_shared<UILabel>(CGRect{24, 260, 327, 60});
  label->setText("No internet connection.");
  auto button = std::make_shared<UIButton>(CGRect{137, 330, 100, 44});
  button->setTitle("Reload");
  auto spinner = std::make_shared<UIActivityIndicatorView>(CGRect{167, 313, 40, 40});
  for (const auto& view :
       std::vector<std::shared_ptr<UIView>>{background, label, button, spinner}) {
    window->addSubview(view);
  }
  const std::vector<const UIView*> all{background.get(), label.get(), button.get(), spinner.get()};

  renderer->render(window.get());
  EXPECT_EQ(gtk_widget_get_parent(renderer->widgetFor(*window)), host);
  auto position = desktop::fixedChildPosition(GTK_FIXED(renderer->widgetFor(*window)),
                                              renderer->widgetFor(*label));
  EXPECT_EQ(position.x, 24);
  EXPECT_EQ(position.y, 260);
  EXPECT_EQ(stacking(*window, all), all);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(renderer->contentFor(*label))),
               "No internet connection.");
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(renderer->contentFor(*button))), "Reload");
  // A stopped indicator that hides when stopped is hidden.
  EXPECT_FALSE(gtk_widget_get_visible(renderer->widgetFor(*spinner)));

  spinner->startAnimating();
  label->setHidden(true);
  label->setText("Back online.");
  button->setFrame({10, 20, 100, 44});
  window->addSubview(background);  // to the top
  renderer->render(window.get());
  EXPECT_TRUE(gtk_widget_get_visible(renderer->widgetFor(*spinner)));
  EXPECT_TRUE(gtk_spinner_get_spinning(GTK_SPINNER(renderer->contentFor(*spinner))));
  EXPECT_FALSE(gtk_widget_get_visible(renderer->widgetFor(*label)));
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(renderer->contentFor(*label))), "Back online.");
  position = desktop::fixedChildPosition(GTK_FIXED(renderer->widgetFor(*window)),
                                         renderer->widgetFor(*button));
  EXPECT_EQ(position.x, 10);
  EXPECT_EQ(position.y, 20);
  EXPECT_EQ(stacking(*window, all), (std::vector<const UIView*>{label.get(), button.get(),
                                                                spinner.get(), background.get()}));

  GtkWidget* buttonWidget = GTK_WIDGET(g_object_ref(renderer->widgetFor(*button)));
  button->removeFromSuperview();
  renderer->render(window.get());
  EXPECT_EQ(renderer->widgetFor(*button), nullptr);
  EXPECT_EQ(gtk_widget_get_parent(buttonWidget), nullptr);
  g_object_unref(buttonWidget);

  renderer->render(nullptr);
  EXPECT_EQ(renderer->widgetFor(*window), nullptr);
  EXPECT_EQ(gtk_widget_get_first_child(host), nullptr);
}

TEST_F(ViewTreeRendererTest, ButtonClickIsATap) {
  auto window = std::make_shared<UIWindow>(CGRect{0, 0, 375, 667});
  auto button = std::make_shared<UIButton>(CGRect{0, 0, 100, 44});
  const auto target = std::make_shared<ActionRecorder>();
  button->addTarget(target, "reloadButtonAction", UIControl::touchUpInside);
  window->addSubview(button);
  renderer->render(window.get());

  g_signal_emit_by_name(renderer->contentFor(*button), "clicked");
  EXPECT_EQ(target->actions, std::vector<std::string>{"reloadButtonAction"});
}

TEST_F(ViewTreeRendererTest, WebViewsShowTheirEngineOnlyOnceTheyHaveOne) {
  auto window = std::make_shared<UIWindow>(CGRect{0, 0, 375, 667});
  auto legacy = std::make_shared<UIWebView>(CGRect{0, 0, 375, 667});
  auto modern = std::make_shared<WKWebView>(CGRect{0, 44, 375, 623}, WKWebViewConfiguration{});
  auto refresh = std::make_shared<UIRefreshControl>();
  modern->scrollView()->addSubview(refresh);
  window->addSubview(legacy);
  window->addSubview(modern);
  renderer->render(window.get());

  // A legacy web view that never loads gets no web view of its own.
  EXPECT_FALSE(legacy->hasEngine());
  EXPECT_EQ(renderer->contentFor(*legacy), nullptr);
  EXPECT_FALSE(modern->hasEngine());

  auto& engine = dynamic_cast<desktop::DesktopWebEngine&>(modern->engine());
  renderer->render(window.get());
  EXPECT_EQ(renderer->contentFor(*modern), GTK_WIDGET(engine.webView()));
  EXPECT_EQ(gtk_widget_get_parent(GTK_WIDGET(engine.webView())), renderer->widgetFor(*modern));
  // The page stays below the scroll view, which lets input through to it.
  EXPECT_EQ(stacking(*modern, {modern->scrollView().get()}).size(), 1u);
  EXPECT_EQ(gtk_widget_get_first_child(renderer->widgetFor(*modern)), GTK_WIDGET(engine.webView()));
  EXPECT_FALSE(gtk_widget_get_can_target(renderer->widgetFor(*modern->scrollView())));
  EXPECT_EQ(renderer->widgetFor(*refresh), nullptr);

  // The refresh key pulls the refresh control of the top-most visible web view.
  EXPECT_EQ(desktop::refreshControlToPull(*window), refresh.get());
  modern->setHidden(true);
  EXPECT_EQ(desktop::refreshControlToPull(*window), nullptr);

  modern->removeFromSuperview();
  renderer->render(window.get());
  EXPECT_EQ(gtk_widget_get_parent(GTK_WIDGET(engine.webView())), nullptr);
}

}  // namespace
