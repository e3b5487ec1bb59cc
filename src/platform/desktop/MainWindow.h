#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "platform/desktop/ViewTreeRenderer.h"
#include "platform/uikit/CGRect.h"

namespace platform::desktop {

// The app's window: it shows the key UIWindow's view tree, sized like the UIWindow on the first
// run and resizable (a new size lays the UIWindow out again). Its size and whether it is
// maximized are kept on closing and restored on the next run. F5 and Ctrl+R pull the refresh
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
  static gboolean onCloseRequest(GtkWindow* window, gpointer self);
  // Restores the size of the last run; false when there is none.
  bool restoreState();
  void saveState() const;
  void contentSizeChanged(int width, int height);
  // Whether the window was resized so that the views get the size they were made for.
  bool settleInitialSize();

  GtkWindow* window_ = nullptr;
  // Where the window's size is kept; empty when the application has no identifier.
  std::string statePath_;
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
