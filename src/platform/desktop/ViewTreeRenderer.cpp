#include "platform/desktop/ViewTreeRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>
#include <vector>

#include "platform/desktop/BackForward.h"
#include "platform/desktop/BusyIndicator.h"
#include "platform/desktop/FixedPosition.h"
#include "platform/desktop/StatusPage.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "platform/webkit/WKWebView.h"

namespace platform::desktop {

struct ViewTreeRenderer::Node {
  std::weak_ptr<UIView> view;
  // Whether the view was owned by a shared pointer when the node was made; a view that was
  // not cannot be told apart from a later one at the same address, and never goes away here.
  bool tracked = false;
  Kind kind = Kind::plain;
  glib::GObjectPtr<GtkWidget> box;
  glib::GObjectPtr<GtkWidget> content;
  bool visited = false;
};

namespace {

int pixels(double points) {
  return static_cast<int>(std::lround(points));
}

int size(double points) {
  return std::max(0, pixels(points));
}

GtkWidget* owned(GtkWidget* widget) {
  return GTK_WIDGET(g_object_ref_sink(widget));
}

// Takes the widget from the GtkFixed it is in, if any.
void detach(GtkWidget* widget) {
  GtkWidget* parent = gtk_widget_get_parent(widget);
  if (parent == nullptr)
    return;
  if (GTK_IS_FIXED(parent)) {
    gtk_fixed_remove(GTK_FIXED(parent), widget);
  } else {
    gtk_widget_unparent(widget);
  }
}

// Puts the widget into the parent at the position, just above `previous` (null: lowest).
void place(GtkWidget* widget, GtkWidget* parent, int x, int y, GtkWidget* previous) {
  if (gtk_widget_get_parent(widget) != parent) {
    detach(widget);
    gtk_fixed_put(GTK_FIXED(parent), widget, x, y);
  } else {
    const FixedPoint current = fixedChildPosition(GTK_FIXED(parent), widget);
    if (pixels(current.x) != x || pixels(current.y) != y) {
      gtk_fixed_move(GTK_FIXED(parent), widget, x, y);
    }
  }
  if (gtk_widget_get_prev_sibling(widget) != previous) {
    gtk_widget_insert_after(widget, parent, previous);
  }
}

// The content takes the view's size.
void setSizeRequest(GtkWidget* content, const UIView& view) {
  const CGRect bounds = view.bounds();
  gtk_widget_set_size_request(content, size(bounds.width), size(bounds.height));
}

void tapButton(GtkButton*, gpointer data) {
  // Keep the button alive while its action runs.
  if (const auto button = static_cast<std::weak_ptr<UIButton>*>(data)->lock())
    button->tap();
}

}  // namespace

ViewTreeRenderer::ViewTreeRenderer(GtkFixed* host) : host_(GTK_WIDGET(g_object_ref(host))) {}

ViewTreeRenderer::~ViewTreeRenderer() {
  for (auto& [view, node] : nodes_)
    remove(*node);
}

GtkWidget* ViewTreeRenderer::widgetFor(const UIView& view) const {
  const auto it = nodes_.find(&view);
  return it != nodes_.end() ? it->second->box.get() : nullptr;
}

GtkWidget* ViewTreeRenderer::contentFor(const UIView& view) const {
  const auto it = nodes_.find(&view);
  return it != nodes_.end() ? it->second->content.get() : nullptr;
}

void ViewTreeRenderer::render(UIView* root) {
  for (auto& [view, node] : nodes_)
    node->visited = false;
  if (root != nullptr) {
    if (Node* node = sync(*root)) {
      place(node->box.get(), host_.get(), pixels(root->frame().x), pixels(root->frame().y),
            nullptr);
    }
  }
  std::vector<const UIView*> gone;
  for (auto& [view, node] : nodes_) {
    if (!node->visited) {
      remove(*node);
      gone.push_back(view);
    }
  }
  for (const UIView* view : gone)
    nodes_.erase(view);
}

std::optional<ViewTreeRenderer::Kind> ViewTreeRenderer::kindOf(const UIView& view) {
  // Neither shows anything itself: the pull lives on the keyboard, and the window's header
  // bar shows the navigation bar's Back button and title.
  if (dynamic_cast<const UIRefreshControl*>(&view) != nullptr ||
      dynamic_cast<const UINavigationBar*>(&view) != nullptr)
    return std::nullopt;
  if (dynamic_cast<const UIWindow*>(&view) != nullptr)
    return Kind::window;
  if (dynamic_cast<const WKWebView*>(&view) != nullptr ||
      dynamic_cast<const UIWebView*>(&view) != nullptr)
    return Kind::webView;
  if (dynamic_cast<const UIButton*>(&view) != nullptr)
    return Kind::button;
  if (dynamic_cast<const UIActivityIndicatorView*>(&view) != nullptr)
    return Kind::spinner;
  if (dynamic_cast<const UILabel*>(&view) != nullptr)
    return Kind::label;
  if (dynamic_cast<const UIScrollView*>(&view) != nullptr)
    return Kind::scroll;
  // Views of the storyboard are opaque; views of the app's own classes draw nothing.
  if (typeid(view) != typeid(UIView))
    return Kind::plain;
  if (StatusPage::lookFor(view.accessibilityIdentifier) != nullptr)
    return Kind::statusPage;
  return Kind::opaque;
}

ViewTreeRenderer::Node* ViewTreeRenderer::sync(UIView& view) {
  const std::optional<Kind> kind = kindOf(view);
  if (!kind)
    return nullptr;

  Node& node = nodeFor(view, *kind);
  node.visited = true;
  const CGRect frame = view.frame();
  gtk_widget_set_size_request(node.box.get(), size(frame.width), size(frame.height));
  updateContent(node, view);

  if (node.kind == Kind::statusPage) {
    GtkWidget* previous = nullptr;
    for (const auto& subview : view.subviews()) {
      Node* child = sync(*subview);
      if (child == nullptr)
        continue;
      StatusPage::place(node.content.get(), child->box.get(), previous);
      // The page's button is what the user is asked to do next.
      if (child->kind == Kind::button)
        gtk_widget_add_css_class(child->content.get(), "suggested-action");
      previous = child->box.get();
    }
    return &node;
  }

  GtkWidget* previous = node.content ? node.content.get() : nullptr;
  for (const auto& subview : view.subviews()) {
    Node* child = sync(*subview);
    if (child == nullptr)
      continue;
    const CGRect childFrame = subview->frame();
    place(child->box.get(), node.box.get(), pixels(childFrame.x), pixels(childFrame.y), previous);
    previous = child->box.get();
  }
  return &node;
}

ViewTreeRenderer::Node& ViewTreeRenderer::nodeFor(UIView& view, Kind kind) {
  auto& slot = nodes_[&view];
  if (slot) {
    const bool same = slot->tracked ? slot->view.lock().get() == &view : true;
    if (same && slot->kind == kind)
      return *slot;
    // Another view now lives at this address.
    remove(*slot);
  }
  slot = std::make_unique<Node>();
  slot->view = view.weak_from_this();
  slot->tracked = !slot->view.expired();
  slot->kind = kind;
  slot->box.reset(owned(gtk_fixed_new()));
  if (kind == Kind::opaque || kind == Kind::statusPage)
    gtk_widget_add_css_class(slot->box.get(), "intranet-view");
  // The scroll view is the web page's own surface: input goes through it to the page.
  if (kind == Kind::scroll)
    gtk_widget_set_can_target(slot->box.get(), FALSE);
  makeContent(*slot, view);
  return *slot;
}

void ViewTreeRenderer::makeContent(Node& node, UIView& view) {
  GtkWidget* content = nullptr;
  switch (node.kind) {
    case Kind::label: {
      content = gtk_label_new(nullptr);
      gtk_label_set_wrap(GTK_LABEL(content), TRUE);
      gtk_label_set_wrap_mode(GTK_LABEL(content), PANGO_WRAP_WORD_CHAR);
      gtk_label_set_justify(GTK_LABEL(content), GTK_JUSTIFY_CENTER);
      break;
    }
    case Kind::button: {
      content = gtk_button_new();
      auto* button = new std::weak_ptr<UIButton>(
          std::dynamic_pointer_cast<UIButton>(view.weak_from_this().lock()));
      g_signal_connect_data(
          content, "clicked", G_CALLBACK(tapButton), button,
          [](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<UIButton>*>(data); },
          GConnectFlags(0));
      break;
    }
    case Kind::spinner:
      content = gtk_spinner_new();
      break;
    case Kind::statusPage:
      content = StatusPage::create(*StatusPage::lookFor(view.accessibilityIdentifier));
      break;
    default:
      // Web views get their content once their engine exists.
      return;
  }
  node.content.reset(owned(content));
  place(content, node.box.get(), 0, 0, nullptr);
}

void ViewTreeRenderer::updateContent(Node& node, UIView& view) {
  bool visible = !view.isHidden();
  if (node.kind == Kind::webView && !node.content) {
    if (DesktopWebEngine* engine = BackForward::existingEngineOf(view)) {
      node.content.reset(GTK_WIDGET(g_object_ref(engine->webView())));
      place(node.content.get(), node.box.get(), 0, 0, nullptr);
    }
  }
  GtkWidget* content = node.content.get();
  switch (node.kind) {
    case Kind::label: {
      const std::string& text = static_cast<UILabel&>(view).text();
      if (text != gtk_label_get_text(GTK_LABEL(content))) {
        gtk_label_set_text(GTK_LABEL(content), text.c_str());
      }
      break;
    }
    case Kind::button: {
      const std::string& title = static_cast<UIButton&>(view).title();
      const char* shown = gtk_button_get_label(GTK_BUTTON(content));
      if (shown == nullptr || title != shown)
        gtk_button_set_label(GTK_BUTTON(content), title.c_str());
      break;
    }
    case Kind::spinner: {
      const auto& indicator = static_cast<UIActivityIndicatorView&>(view);
      if (indicator.hidesWhenStopped) {
        // Shows only while animating, and only for work that is not over at once.
        BusyIndicator::setBusy(node.box.get(), content, visible && indicator.isAnimating());
        setSizeRequest(content, view);
        return;
      }
      BusyIndicator::setSpinning(content, indicator.isAnimating());
      break;
    }
    default:
      break;
  }
  if (content != nullptr)
    setSizeRequest(content, view);
  gtk_widget_set_visible(node.box.get(), visible);
}

void ViewTreeRenderer::remove(Node& node) {
  // The web view's widget belongs to its engine and may be shown again by a new node.
  if (node.content)
    detach(node.content.get());
  detach(node.box.get());
}

}  // namespace platform::desktop
