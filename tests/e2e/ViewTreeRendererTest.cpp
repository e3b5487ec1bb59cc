// The key window's UIView tree as GTK widgets.

#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/FixedPosition.h"
#include "platform/desktop/GtkStartup.h"
#include "platform/desktop/RefreshTarget.h"
#include "platform/desktop/StatusPage.h"
#include "platform/desktop/ViewTreeRenderer.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/webkit/WKWebView.h"

namespace {

using namespace platform;
using platform::desktop::ViewTreeRenderer;

// Records each action name it is sent and reports it as handled, so a test can see that a GTK
// click reached the control's target.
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
    // GTK has to be initialised before the fixed host is made.
    desktop::GtkStartup::ensureInitialized();
    // The sink takes the floating reference, so the fixture owns host while it has no parent.
    host = GTK_WIDGET(g_object_ref_sink(gtk_fixed_new()));
    renderer = std::make_unique<ViewTreeRenderer>(GTK_FIXED(host));
  }
  void TearDown() override {
    // The renderer goes first, while host is still alive for it to take its widgets out of.
    renderer.reset();
    g_object_unref(host);
  }

  // The views whose widgets are in the parent's widget, lowest first.
  std::vector<const UIView*> stacking(const UIView& parent,
                                      const std::vector<const UIView*>& candidates) const {
    std::vector<const UIView*> order;
    // The parent's GTK children are walked in order, lowest first; candidates with no widget, or
    // whose widget is not a child here, are left out, so the result can be shorter than
    // candidates.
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
  // Subviews are added in this order, which is bottom to top.
  for (const auto& view :
       std::vector<std::shared_ptr<UIView>>{background, label, button, spinner}) {
    window->addSubview(view);
  }
  const std::vector<const UIView*> all{background.get(), label.get(), button.get(), spinner.get()};

  // The first render puts the window's widget into host and each subview at its frame's origin
  // inside it.
  renderer->render(window.get());
  EXPECT_EQ(gtk_widget_get_parent(renderer->widgetFor(*window)), host);
  auto position = desktop::fixedChildPosition(GTK_FIXED(renderer->widgetFor(*window)),
                                              renderer->widgetFor(*label));
  EXPECT_EQ(position.x, 24);
  EXPECT_EQ(position.y, 260);
  // The widget order matches the order in which the subviews were added.
  EXPECT_EQ(stacking(*window, all), all);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(renderer->contentFor(*label))),
               "No internet connection.");
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(renderer->contentFor(*button))), "Reload");
  // A stopped indicator that hides when stopped is hidden.
  EXPECT_FALSE(gtk_widget_get_visible(renderer->widgetFor(*spinner)));

  // All of these changes reach GTK only through the next render.
  spinner->startAnimating();
  label->setHidden(true);
  label->setText("Back online.");
  button->setFrame({10, 20, 100, 44});
  window->addSubview(background);  // to the top
  renderer->render(window.get());
  // The indicator shows for work that goes on, not for work that is over at once.
  EXPECT_FALSE(gtk_widget_get_visible(renderer->widgetFor(*spinner)));
  EXPECT_TRUE(desktop_testing::waitFor(
      [&] { return gtk_widget_get_visible(renderer->widgetFor(*spinner)); }));
  EXPECT_TRUE(gtk_spinner_get_spinning(GTK_SPINNER(renderer->contentFor(*spinner))));
  EXPECT_FALSE(gtk_widget_get_visible(renderer->widgetFor(*label)));
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(renderer->contentFor(*label))), "Back online.");
  position = desktop::fixedChildPosition(GTK_FIXED(renderer->widgetFor(*window)),
                                         renderer->widgetFor(*button));
  EXPECT_EQ(position.x, 10);
  EXPECT_EQ(position.y, 20);
  // Re-adding background moved it last among the children, which is the top.
  EXPECT_EQ(stacking(*window, all), (std::vector<const UIView*>{label.get(), button.get(),
                                                                spinner.get(), background.get()}));

  // The extra reference keeps the widget alive, so its parent can still be checked after the
  // renderer has let go of it.
  GtkWidget* buttonWidget = GTK_WIDGET(g_object_ref(renderer->widgetFor(*button)));
  button->removeFromSuperview();
  renderer->render(window.get());
  // A view that has left the tree has no widget once a render has run.
  EXPECT_EQ(renderer->widgetFor(*button), nullptr);
  EXPECT_EQ(gtk_widget_get_parent(buttonWidget), nullptr);
  g_object_unref(buttonWidget);

  // Rendering null drops the whole tree, so host is left empty.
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

  // Emitting "clicked" on the GTK button stands in for a user's click and has to reach the target
  // registered for touchUpInside.
  g_signal_emit_by_name(renderer->contentFor(*button), "clicked");
  EXPECT_EQ(target->actions, std::vector<std::string>{"reloadButtonAction"});
}

TEST_F(ViewTreeRendererTest, ConnectionLostViewIsAStatusPageAboveItsMessageAndButton) {
  auto window = std::make_shared<UIWindow>(CGRect{0, 0, 1024, 768});
  auto lost = std::make_shared<UIView>(CGRect{0, 0, 1024, 768});
  // The "connection-lost" identifier is what makes this view a status page; the "other" identifier
  // below leaves a view plain.
  lost->accessibilityIdentifier = "connection-lost";
  auto message = std::make_shared<UILabel>(CGRect{348, 303, 327, 60});
  message->setText("No internet connection. Check your connection and try again.");
  auto reload = std::make_shared<UIButton>(CGRect{461, 373, 100, 44});
  reload->setTitle("Reload");
  const auto target = std::make_shared<ActionRecorder>();
  reload->addTarget(target, "reloadButtonAction", UIControl::touchUpInside);
  lost->addSubview(message);
  lost->addSubview(reload);
  // Another storyboard view stays an opaque view with its subviews at their frames.
  auto other = std::make_shared<UIView>(CGRect{0, 0, 1024, 768});
  other->accessibilityIdentifier = "other";
  auto otherLabel = std::make_shared<UILabel>(CGRect{24, 260, 327, 60});
  other->addSubview(otherLabel);
  window->addSubview(other);
  window->addSubview(lost);
  renderer->render(window.get());

  EXPECT_EQ(renderer->contentFor(*other), nullptr);
  // A plain view has no content widget; its subviews' widgets sit directly in its own widget.
  EXPECT_EQ(gtk_widget_get_parent(renderer->widgetFor(*otherLabel)), renderer->widgetFor(*other));

  // The page fills the view: a large dimmed offline icon, a heading, then the view's own
  // message and button, in that order, in one column.
  GtkWidget* page = renderer->contentFor(*lost);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(gtk_widget_get_parent(page), renderer->widgetFor(*lost));
  GtkWidget* icon = desktop::StatusPage::iconOf(page);
  ASSERT_TRUE(GTK_IS_IMAGE(icon));
  EXPECT_STREQ(gtk_image_get_icon_name(GTK_IMAGE(icon)), "network-offline-symbolic");
  EXPECT_GE(gtk_image_get_pixel_size(GTK_IMAGE(icon)), 96);
  EXPECT_TRUE(gtk_widget_has_css_class(icon, "dim-label"));
  GtkWidget* heading = desktop::StatusPage::headingOf(page);
  ASSERT_TRUE(GTK_IS_LABEL(heading));
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(heading)), "Connection Lost");
  EXPECT_TRUE(gtk_widget_has_css_class(heading, "title-1"));
  // The subviews' widgets follow the heading inside the page, in subview order.
  EXPECT_EQ(gtk_widget_get_next_sibling(heading), renderer->widgetFor(*message));
  EXPECT_EQ(gtk_widget_get_next_sibling(renderer->widgetFor(*message)),
            renderer->widgetFor(*reload));
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(renderer->contentFor(*message))),
               "No internet connection. Check your connection and try again.");
  EXPECT_TRUE(gtk_widget_has_css_class(renderer->contentFor(*reload), "suggested-action"));

  // The button still taps, and the page hides and shows with its view.
  g_signal_emit_by_name(renderer->contentFor(*reload), "clicked");
  EXPECT_EQ(target->actions, std::vector<std::string>{"reloadButtonAction"});
  // Hiding the view and rendering again hides its widget, and the page with it.
  lost->setHidden(true);
  renderer->render(window.get());
  EXPECT_FALSE(gtk_widget_get_visible(renderer->widgetFor(*lost)));
  lost->setHidden(false);
  // A new order of the subviews is the page's new order.
  lost->addSubview(message);
  renderer->render(window.get());
  EXPECT_TRUE(gtk_widget_get_visible(renderer->widgetFor(*lost)));
  EXPECT_EQ(gtk_widget_get_next_sibling(heading), renderer->widgetFor(*reload));
  EXPECT_EQ(gtk_widget_get_next_sibling(renderer->widgetFor(*reload)),
            renderer->widgetFor(*message));

  // A subview that leaves the view leaves the page.
  reload->removeFromSuperview();
  renderer->render(window.get());
  EXPECT_EQ(renderer->widgetFor(*reload), nullptr);
  EXPECT_EQ(gtk_widget_get_next_sibling(heading), renderer->widgetFor(*message));
  EXPECT_EQ(gtk_widget_get_next_sibling(renderer->widgetFor(*message)), nullptr);
}

TEST_F(ViewTreeRendererTest, WebViewsShowTheirEngineOnlyOnceTheyHaveOne) {
  auto window = std::make_shared<UIWindow>(CGRect{0, 0, 375, 667});
  // The legacy view is never asked to load anything here.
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

  // The test asks for the modern view's engine between the two renders, and only the second render
  // puts the engine's web view into the tree.
  auto& engine = dynamic_cast<desktop::DesktopWebEngine&>(modern->engine());
  renderer->render(window.get());
  EXPECT_EQ(renderer->contentFor(*modern), GTK_WIDGET(engine.webView()));
  EXPECT_EQ(gtk_widget_get_parent(GTK_WIDGET(engine.webView())), renderer->widgetFor(*modern));
  // The page stays below the scroll view, which lets input through to it.
  EXPECT_EQ(stacking(*modern, {modern->scrollView().get()}).size(), 1u);
  EXPECT_EQ(gtk_widget_get_first_child(renderer->widgetFor(*modern)), GTK_WIDGET(engine.webView()));
  EXPECT_FALSE(gtk_widget_get_can_target(renderer->widgetFor(*modern->scrollView())));
  // The refresh control gets no widget of its own.
  EXPECT_EQ(renderer->widgetFor(*refresh), nullptr);

  // The refresh key pulls the refresh control of the top-most visible web view.
  EXPECT_EQ(desktop::refreshControlToPull(*window), refresh.get());
  // Without any render in between, the answer changes, so refreshControlToPull goes by the UIView
  // tree and not by the widgets.
  modern->setHidden(true);
  EXPECT_EQ(desktop::refreshControlToPull(*window), nullptr);

  // Removing the view and rendering takes the engine's web view out of the widget tree.
  modern->removeFromSuperview();
  renderer->render(window.get());
  EXPECT_EQ(gtk_widget_get_parent(GTK_WIDGET(engine.webView())), nullptr);
}

}  // namespace
