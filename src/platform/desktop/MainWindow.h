#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "platform/desktop/ViewTreeRenderer.h"
#include "platform/uikit/CGRect.h"

namespace platform::desktop {

// The app's window: it shows the key UIWindow's view tree, sized like the UIWindow at first
// and resizable (a new size lays the UIWindow out again). F5 and Ctrl+R pull the refresh
// control of the top-most web view; a spinner in the title bar shows network activity.
class MainWindow {
 public:
  // The window's action that the refresh keys activate ("win." + this).
  static const char* const kRefreshAction;

  MainWindow(GtkApplication* application, const std::string& title, CGRect frame);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Null once the window is gone.
  GtkWindow* window() const { return window_; }
  ViewTreeRenderer& renderer() { return *renderer_; }

  // Renders the key window's tree on the main loop, once for many changes.
  void scheduleRender();
  void renderNow();
  void setNetworkActivityVisible(bool visible);

 private:
  static gboolean onRenderIdle(gpointer self);
  static gboolean onResizeIdle(gpointer self);
  static void onRefresh(GSimpleAction* action, GVariant* parameter, gpointer data);
  void contentSizeChanged(int width, int height);
  // Whether the window was resized so that the views get the size they were made for.
  bool settleInitialSize();

  GtkWindow* window_ = nullptr;
  GtkWidget* spinner_ = nullptr;
  std::unique_ptr<ViewTreeRenderer> renderer_;
  guint renderSource_ = 0;
  guint resizeSource_ = 0;
  int initialWidth_ = 0;
  int initialHeight_ = 0;
  bool initialSizeSettled_ = false;
  int contentWidth_ = 0;
  int contentHeight_ = 0;
};

}  // namespace platform::desktop
