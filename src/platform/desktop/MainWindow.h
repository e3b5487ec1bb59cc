#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <string>

#include "platform/desktop/ViewTreeRenderer.h"
#include "platform/uikit/CGRect.h"

namespace platform::desktop {

// The app's window: it shows the key UIWindow's view tree, opens at the UIWindow's size on the
// first run and is resizable (a new size lays the UIWindow out again to the content area). Its
// size and whether it is maximized are kept on closing and restored on the next run. F5 and
// Ctrl+R pull the refresh control of the top-most web view, and a spinner at the top of the
// content shows it refreshing; a spinner in the title bar shows network activity. The header bar
// holds a pushed screen's navigation bar (its Back button; the title is the window's), or a back
// button while the live web view has a page to go back to. Alt+Left, Alt+Right and the mouse's
// back and forward buttons go back and forward, and Escape leaves a pushed screen.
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
  // The header bar's back buttons: a pushed screen's, and the web view history's.
  GtkButton* screenBackButton() const { return GTK_BUTTON(screenBack_); }
  GtkButton* historyBackButton() const { return GTK_BUTTON(historyBack_); }
  // The spinners that show the refresh control refreshing and the network activity.
  GtkSpinner* refreshingIndicator() const { return GTK_SPINNER(refreshing_); }
  GtkSpinner* networkActivityIndicator() const { return GTK_SPINNER(spinner_); }

  // Renders the key window's tree on the main loop, once for many changes.
  void scheduleRender();
  void renderNow();
  void setNetworkActivityVisible(bool visible);

 private:
  static gboolean onRenderIdle(gpointer self);
  static gboolean onResizeIdle(gpointer self);
  static void onRefresh(GSimpleAction* action, GVariant* parameter, gpointer data);
  static gboolean onCloseRequest(GtkWindow* window, gpointer self);
  static void onBackClicked(GtkButton* button, gpointer self);
  static gboolean onBackKey(GtkWidget* widget, GVariant* arguments, gpointer self);
  static gboolean onForwardKey(GtkWidget* widget, GVariant* arguments, gpointer self);
  static gboolean onEscapeKey(GtkWidget* widget, GVariant* arguments, gpointer self);
  static void onMousePressed(GtkGestureClick* gesture, int presses, double x, double y,
                             gpointer self);
  static void onHistoryChanged(WebKitBackForwardList* list, WebKitBackForwardListItem* added,
                               gpointer removed, gpointer self);
  void addBackForwardInput();
  // Brings the header bar's back buttons in line with the key window.
  void updateBackButtons();
  // Follows the history of the live web view, whose changes show or hide the back button.
  void followHistory(WebKitBackForwardList* list);
  // Sizes the key window to the content area; while the navigation bar is shown in the header
  // bar, the window reaches up behind it by the bar's height so that the screen below the bar
  // gets the whole area.
  void fitKeyWindow() const;
  // Shows whether the refresh control that the refresh keys pull is refreshing.
  void updateRefreshing();
  // Restores the size of the last run; false when there is none.
  bool restoreState();
  // Takes the content area's size to be what the window's default size leaves below the title
  // bar and inside the frame, measured on the realized window before it is shown.
  void expectContentSize(GtkWidget* header);
  void saveState() const;
  void contentSizeChanged(int width, int height);

  GtkWindow* window_ = nullptr;
  // Where the window's size is kept; empty when the application has no identifier.
  std::string statePath_;
  GtkWidget* spinner_ = nullptr;
  GtkWidget* refreshing_ = nullptr;
  GtkWidget* screenBack_ = nullptr;
  GtkWidget* historyBack_ = nullptr;
  WebKitBackForwardList* followedHistory_ = nullptr;
  std::unique_ptr<ViewTreeRenderer> renderer_;
  guint renderSource_ = 0;
  guint resizeSource_ = 0;
  int contentWidth_ = 0;
  int contentHeight_ = 0;
};

}  // namespace platform::desktop
