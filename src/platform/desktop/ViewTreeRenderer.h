#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/glib/GObjectPtr.h"
#include "platform/uikit/UIView.h"

namespace platform::desktop {

// Shows a UIView tree with GTK widgets: every view is a GtkFixed at its frame inside its
// superview's, later subviews above earlier ones, hidden views hidden. Labels, buttons,
// activity indicators and web views show their content beneath their subviews. A refresh
// control shows nothing, and neither does the navigation bar: the window's header bar shows
// its Back button and title. A storyboard view that the desktop shows as a status page (the
// connection-lost view) has its subviews in a centred column below an icon and a heading,
// laid out by GTK rather than at their frames. Each render brings the widgets in line with the
// tree as it is then, and drops the widgets of views that left it.
class ViewTreeRenderer {
 public:
  explicit ViewTreeRenderer(GtkFixed* host);
  ~ViewTreeRenderer();
  ViewTreeRenderer(const ViewTreeRenderer&) = delete;
  ViewTreeRenderer& operator=(const ViewTreeRenderer&) = delete;

  // Shows the tree under the root (none: nothing) in the host.
  void render(UIView* root);

  // The GtkFixed that stands for the view, or null when the view is not shown.
  GtkWidget* widgetFor(const UIView& view) const;
  // What the view shows beneath its subviews (a GtkLabel, GtkButton, GtkSpinner,
  // WebKitWebView or a status page), or null.
  GtkWidget* contentFor(const UIView& view) const;

 private:
  enum class Kind { plain, opaque, statusPage, window, label, button, spinner, webView, scroll };
  struct Node;

  // What the view is drawn as, or none for a view that shows nothing itself.
  static std::optional<Kind> kindOf(const UIView& view);
  Node* sync(UIView& view);
  Node& nodeFor(UIView& view, Kind kind);
  void makeContent(Node& node, UIView& view);
  void updateContent(Node& node, UIView& view);
  void remove(Node& node);

  glib::GObjectPtr<GtkWidget> host_;
  std::unordered_map<const UIView*, std::unique_ptr<Node>> nodes_;
};

}  // namespace platform::desktop
