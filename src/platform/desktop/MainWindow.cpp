#include "platform/desktop/MainWindow.h"

#include <cmath>
#include <string>

#include "platform/desktop/ContentArea.h"
#include "platform/desktop/RefreshTarget.h"
#include "platform/desktop/WindowState.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIWindow.h"

namespace platform::desktop {

const char* const MainWindow::kRefreshAction = "refresh-page";

MainWindow::MainWindow(GtkApplication* application, const std::string& title, CGRect frame) {
  const int width = static_cast<int>(std::lround(frame.width));
  const int height = static_cast<int>(std::lround(frame.height));
  initialWidth_ = width;
  initialHeight_ = height;
  window_ = GTK_WINDOW(gtk_application_window_new(application));
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  gtk_window_set_title(window_, title.c_str());
  gtk_window_set_resizable(window_, TRUE);
  g_signal_connect(window_, "close-request", G_CALLBACK(&MainWindow::onCloseRequest), this);

  // The installed icon and desktop entry are named after the application identifier, which
  // also names the folder the window's size is kept in. On X11 the desktop finds a window's
  // entry by the window's class, which GTK takes from the program's name when the window is
  // made; on Wayland it goes by the application identifier alone.
  if (const char* id = g_application_get_application_id(G_APPLICATION(application))) {
    g_set_prgname(id);
    gtk_window_set_default_icon_name(id);
    gtk_window_set_icon_name(window_, id);
    statePath_ = WindowState::pathFor(id);
  }

  GtkWidget* header = gtk_header_bar_new();
  // A title that may shrink lets the window be as narrow as a phone.
  GtkWidget* titleLabel = gtk_label_new(title.c_str());
  gtk_label_set_ellipsize(GTK_LABEL(titleLabel), PANGO_ELLIPSIZE_END);
  gtk_widget_add_css_class(titleLabel, "title");
  gtk_header_bar_set_title_widget(GTK_HEADER_BAR(header), titleLabel);
  spinner_ = gtk_spinner_new();
  gtk_widget_set_visible(spinner_, FALSE);
  gtk_header_bar_pack_end(GTK_HEADER_BAR(header), spinner_);
  gtk_window_set_titlebar(window_, header);

  // On the first run the views get the UIWindow's size; the window's own size also holds the
  // title bar. Later runs open the window as the user left it, and lay the views out again.
  if (restoreState()) {
    initialSizeSettled_ = true;
  } else {
    int headerHeight = 0;
    gtk_widget_measure(header, GTK_ORIENTATION_VERTICAL, width, nullptr, &headerHeight, nullptr,
                       nullptr);
    gtk_window_set_default_size(window_, width, height + headerHeight);
  }

  GtkWidget* host = gtk_fixed_new();
  GtkWidget* area =
      ContentArea::create(width, height, [this](int w, int h) { contentSizeChanged(w, h); });
  ContentArea::setChild(area, host);
  gtk_window_set_child(window_, area);
  renderer_ = std::make_unique<ViewTreeRenderer>(GTK_FIXED(host), title);

  // Application accelerators are seen before a focused web page sees the keys.
  GSimpleAction* refresh = g_simple_action_new(kRefreshAction, nullptr);
  g_signal_connect(refresh, "activate", G_CALLBACK(&MainWindow::onRefresh), nullptr);
  g_action_map_add_action(G_ACTION_MAP(window_), G_ACTION(refresh));
  g_object_unref(refresh);
  const char* const refreshKeys[] = {"F5", "<Control>r", nullptr};
  gtk_application_set_accels_for_action(application, (std::string("win.") + kRefreshAction).c_str(),
                                        refreshKeys);
}

MainWindow::~MainWindow() {
  if (renderSource_ != 0)
    g_source_remove(renderSource_);
  if (resizeSource_ != 0)
    g_source_remove(resizeSource_);
  renderer_.reset();
  if (window_ != nullptr) {
    saveState();
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    gtk_window_destroy(window_);
  }
}

void MainWindow::scheduleRender() {
  if (renderSource_ != 0)
    return;
  // Before GTK lays out and draws the next frame.
  renderSource_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, &MainWindow::onRenderIdle, this, nullptr);
}

gboolean MainWindow::onRenderIdle(gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  window->renderSource_ = 0;
  window->renderNow();
  return G_SOURCE_REMOVE;
}

void MainWindow::renderNow() {
  // Nothing to show once the window is gone (the app is quitting).
  if (window_ == nullptr)
    return;
  const auto& key = UIApplication::shared().keyWindow();
  renderer_->render(key.get());
}

void MainWindow::setNetworkActivityVisible(bool visible) {
  gtk_widget_set_visible(spinner_, visible);
  gtk_spinner_set_spinning(GTK_SPINNER(spinner_), visible);
}

void MainWindow::contentSizeChanged(int width, int height) {
  contentWidth_ = width;
  contentHeight_ = height;
  // The views are laid out again outside GTK's own layout pass.
  if (resizeSource_ == 0) {
    resizeSource_ = g_idle_add_full(G_PRIORITY_HIGH_IDLE, &MainWindow::onResizeIdle, this, nullptr);
  }
}

gboolean MainWindow::onResizeIdle(gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  window->resizeSource_ = 0;
  if (!window->initialSizeSettled_) {
    window->initialSizeSettled_ = true;
    if (window->settleInitialSize())
      return G_SOURCE_REMOVE;
  }
  const auto& key = UIApplication::shared().keyWindow();
  if (!key)
    return G_SOURCE_REMOVE;
  const CGRect frame = key->frame();
  if (std::lround(frame.width) == window->contentWidth_ &&
      std::lround(frame.height) == window->contentHeight_) {
    return G_SOURCE_REMOVE;
  }
  key->setFrame({frame.x, frame.y, double(window->contentWidth_), double(window->contentHeight_)});
  key->layoutRoot();
  return G_SOURCE_REMOVE;
}

bool MainWindow::settleInitialSize() {
  // The window's default size also holds its decorations, whose size only the shown window
  // knows; its first allocation tells, and the window grows by what the views lack.
  const int missingWidth = initialWidth_ - contentWidth_;
  const int missingHeight = initialHeight_ - contentHeight_;
  if ((missingWidth == 0 && missingHeight == 0) || window_ == nullptr)
    return false;
  int defaultWidth = 0;
  int defaultHeight = 0;
  gtk_window_get_default_size(window_, &defaultWidth, &defaultHeight);
  gtk_window_set_default_size(window_, defaultWidth + missingWidth, defaultHeight + missingHeight);
  return true;
}

bool MainWindow::restoreState() {
  if (statePath_.empty())
    return false;
  const auto state = WindowState::load(statePath_);
  if (!state)
    return false;
  gtk_window_set_default_size(window_, state->width, state->height);
  if (state->maximized)
    gtk_window_maximize(window_);
  return true;
}

void MainWindow::saveState() const {
  if (statePath_.empty() || window_ == nullptr)
    return;
  // The default size follows the user's resizing but not maximizing, so a maximized window
  // comes back to its former size when it is unmaximized in the next run.
  WindowState state;
  gtk_window_get_default_size(window_, &state.width, &state.height);
  state.maximized = gtk_window_is_maximized(window_);
  if (state.width > 0 && state.height > 0)
    state.save(statePath_);
}

gboolean MainWindow::onCloseRequest(GtkWindow*, gpointer self) {
  static_cast<MainWindow*>(self)->saveState();
  return FALSE;
}

void MainWindow::onRefresh(GSimpleAction*, GVariant*, gpointer) {
  const auto key = UIApplication::shared().keyWindow();
  if (!key)
    return;
  UIRefreshControl* control = refreshControlToPull(*key);
  if (control == nullptr)
    return;
  // Keep the control alive while its action runs.
  const auto keep = control->shared_from_this();
  control->userPull();
}

}  // namespace platform::desktop
