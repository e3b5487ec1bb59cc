#include "platform/desktop/MainWindow.h"

#include <cmath>
#include <string>

#include "platform/desktop/BackForward.h"
#include "platform/desktop/BusyIndicator.h"
#include "platform/desktop/ContentArea.h"
#include "platform/desktop/RefreshTarget.h"
#include "platform/desktop/WindowState.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"

namespace platform::desktop {

const char* const MainWindow::kRefreshAction = "refresh-page";

namespace {

constexpr guint kMouseBackButton = 8;
constexpr guint kMouseForwardButton = 9;
// GNOME's header bars show their icons at this size.
constexpr int kHeaderIconSize = 16;

int naturalHeight(GtkWidget* widget, int width) {
  int height = 0;
  gtk_widget_measure(widget, GTK_ORIENTATION_VERTICAL, width, nullptr, &height, nullptr, nullptr);
  return height;
}

}  // namespace

MainWindow::MainWindow(GtkApplication* application, const std::string& title, CGRect frame) {
  const int width = static_cast<int>(std::lround(frame.width));
  const int height = static_cast<int>(std::lround(frame.height));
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
  // At the header bar's icon size: the bar would otherwise stretch it to its own height.
  gtk_widget_set_size_request(spinner_, kHeaderIconSize, kHeaderIconSize);
  gtk_widget_set_halign(spinner_, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(spinner_, GTK_ALIGN_CENTER);
  gtk_widget_set_visible(spinner_, FALSE);
  gtk_header_bar_pack_end(GTK_HEADER_BAR(header), spinner_);
  // The screen's Back button is labelled as the app labels it; the history's is an arrow, as
  // in GNOME Web's web apps.
  screenBack_ = gtk_button_new_with_label("");
  gtk_widget_set_visible(screenBack_, FALSE);
  g_signal_connect(screenBack_, "clicked", G_CALLBACK(&MainWindow::onBackClicked), this);
  gtk_header_bar_pack_start(GTK_HEADER_BAR(header), screenBack_);
  historyBack_ = gtk_button_new_from_icon_name("go-previous-symbolic");
  gtk_widget_set_tooltip_text(historyBack_, "Back");
  gtk_widget_set_visible(historyBack_, FALSE);
  g_signal_connect(historyBack_, "clicked", G_CALLBACK(&MainWindow::onBackClicked), this);
  gtk_header_bar_pack_start(GTK_HEADER_BAR(header), historyBack_);
  gtk_window_set_titlebar(window_, header);

  // The first run opens the window at the UIWindow's size, as web browsers open; later runs as
  // the user left it. Either way the views are laid out before it is shown for the content
  // area below the title bar, so that the web view is sized, and its page rendered, once.
  if (!restoreState())
    gtk_window_set_default_size(window_, width, height);
  expectContentSize(header);

  GtkWidget* host = gtk_fixed_new();
  GtkWidget* area =
      ContentArea::create(width, height, [this](int w, int h) { contentSizeChanged(w, h); });
  ContentArea::setChild(area, host);
  // The refresh control's spinner, where a pulled page shows it: at the top of the content.
  GtkWidget* overlay = gtk_overlay_new();
  gtk_overlay_set_child(GTK_OVERLAY(overlay), area);
  refreshing_ = gtk_spinner_new();
  gtk_widget_add_css_class(refreshing_, "intranet-refreshing");
  gtk_widget_set_halign(refreshing_, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(refreshing_, GTK_ALIGN_START);
  gtk_widget_set_can_target(refreshing_, FALSE);
  gtk_widget_set_visible(refreshing_, FALSE);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), refreshing_);
  gtk_window_set_child(window_, overlay);
  renderer_ = std::make_unique<ViewTreeRenderer>(GTK_FIXED(host));
  addBackForwardInput();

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
  followHistory(nullptr);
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
  fitKeyWindow();
  const auto& key = UIApplication::shared().keyWindow();
  renderer_->render(key.get());
  updateBackButtons();
  updateRefreshing();
}

void MainWindow::updateRefreshing() {
  const auto& key = UIApplication::shared().keyWindow();
  const UIRefreshControl* control = key ? refreshControlToPull(*key) : nullptr;
  const bool refreshing = control != nullptr && control->isRefreshing();
  BusyIndicator::setSpinning(refreshing_, refreshing);
  gtk_widget_set_visible(refreshing_, refreshing);
}

void MainWindow::setNetworkActivityVisible(bool visible) {
  BusyIndicator::setBusy(spinner_, spinner_, visible);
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
  window->fitKeyWindow();
  return G_SOURCE_REMOVE;
}

void MainWindow::fitKeyWindow() const {
  const auto& key = UIApplication::shared().keyWindow();
  // Until the window has its first size the views keep the size they were made with.
  if (!key || contentWidth_ <= 0 || contentHeight_ <= 0)
    return;
  const auto* navigation = dynamic_cast<UINavigationController*>(key->rootViewController().get());
  const double inset =
      navigation != nullptr && !navigation->isNavigationBarHidden() ? UINavigationBar::height : 0;
  const CGRect fitted{0, -inset, double(contentWidth_), double(contentHeight_) + inset};
  if (key->frame() == fitted)
    return;
  key->setFrame(fitted);
  key->layoutRoot();
}

void MainWindow::expectContentSize(GtkWidget* header) {
  // A maximized window's size is known once it is shown.
  if (gtk_window_is_maximized(window_))
    return;
  int width = 0;
  int height = 0;
  gtk_window_get_default_size(window_, &width, &height);
  // The decorations' extent is known once the window is realized; should the shown window's
  // differ, its first allocation lays the views out again.
  gtk_widget_realize(GTK_WIDGET(window_));
  double left = 0;
  double top = 0;
  gtk_native_get_surface_transform(GTK_NATIVE(window_), &left, &top);
  contentWidth_ = width - static_cast<int>(std::lround(2 * left));
  contentHeight_ =
      height - static_cast<int>(std::lround(2 * top)) - naturalHeight(header, contentWidth_);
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

void MainWindow::addBackForwardInput() {
  // Seen before the web page, which would take every key for itself; a key with nothing to do
  // goes on to the page.
  GtkEventController* keys = gtk_shortcut_controller_new();
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  const struct {
    guint key;
    GdkModifierType modifiers;
    GtkShortcutFunc action;
  } shortcuts[] = {
      {GDK_KEY_Left, GDK_ALT_MASK, &MainWindow::onBackKey},
      {GDK_KEY_KP_Left, GDK_ALT_MASK, &MainWindow::onBackKey},
      {GDK_KEY_Right, GDK_ALT_MASK, &MainWindow::onForwardKey},
      {GDK_KEY_KP_Right, GDK_ALT_MASK, &MainWindow::onForwardKey},
      {GDK_KEY_Escape, GdkModifierType(0), &MainWindow::onEscapeKey},
  };
  for (const auto& shortcut : shortcuts) {
    gtk_shortcut_controller_add_shortcut(
        GTK_SHORTCUT_CONTROLLER(keys),
        gtk_shortcut_new(gtk_keyval_trigger_new(shortcut.key, shortcut.modifiers),
                         gtk_callback_action_new(shortcut.action, this, nullptr)));
  }
  gtk_widget_add_controller(GTK_WIDGET(window_), keys);

  // The mouse's back and forward buttons are its eighth and ninth; a gesture for each leaves
  // the other buttons alone.
  for (const guint button : {kMouseBackButton, kMouseForwardButton}) {
    GtkGesture* mouse = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(mouse), button);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(mouse), GTK_PHASE_CAPTURE);
    g_signal_connect(mouse, "pressed", G_CALLBACK(&MainWindow::onMousePressed), this);
    gtk_widget_add_controller(GTK_WIDGET(window_), GTK_EVENT_CONTROLLER(mouse));
  }
}

void MainWindow::updateBackButtons() {
  const auto& key = UIApplication::shared().keyWindow();
  UIButton* screenBack = key ? BackForward::screenBackButton(*key) : nullptr;
  WebKitWebView* live = key ? BackForward::liveWebView(*key) : nullptr;
  followHistory(live != nullptr ? webkit_web_view_get_back_forward_list(live) : nullptr);
  if (screenBack != nullptr) {
    const char* shown = gtk_button_get_label(GTK_BUTTON(screenBack_));
    if (shown == nullptr || screenBack->title() != shown)
      gtk_button_set_label(GTK_BUTTON(screenBack_), screenBack->title().c_str());
  }
  gtk_widget_set_visible(screenBack_, screenBack != nullptr);
  gtk_widget_set_visible(
      historyBack_, screenBack == nullptr && live != nullptr && webkit_web_view_can_go_back(live));
}

void MainWindow::followHistory(WebKitBackForwardList* list) {
  if (list == followedHistory_)
    return;
  if (followedHistory_ != nullptr) {
    g_signal_handlers_disconnect_by_data(followedHistory_, this);
    g_object_unref(followedHistory_);
  }
  followedHistory_ = list != nullptr ? WEBKIT_BACK_FORWARD_LIST(g_object_ref(list)) : nullptr;
  if (followedHistory_ != nullptr) {
    g_signal_connect(followedHistory_, "changed", G_CALLBACK(&MainWindow::onHistoryChanged), this);
  }
}

void MainWindow::onHistoryChanged(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer,
                                  gpointer self) {
  static_cast<MainWindow*>(self)->updateBackButtons();
}

void MainWindow::onBackClicked(GtkButton*, gpointer) {
  if (const auto key = UIApplication::shared().keyWindow())
    BackForward::goBack(*key);
}

gboolean MainWindow::onBackKey(GtkWidget*, GVariant*, gpointer) {
  const auto key = UIApplication::shared().keyWindow();
  return key && BackForward::goBack(*key);
}

gboolean MainWindow::onForwardKey(GtkWidget*, GVariant*, gpointer) {
  const auto key = UIApplication::shared().keyWindow();
  return key && BackForward::goForward(*key);
}

gboolean MainWindow::onEscapeKey(GtkWidget*, GVariant*, gpointer) {
  // Escape leaves a pushed screen only; elsewhere it is the page's.
  const auto key = UIApplication::shared().keyWindow();
  return key && BackForward::screenBackButton(*key) != nullptr && BackForward::goBack(*key);
}

void MainWindow::onMousePressed(GtkGestureClick* gesture, int, double, double, gpointer) {
  const auto key = UIApplication::shared().keyWindow();
  const guint button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture));
  bool handled = false;
  if (key && button == kMouseBackButton)
    handled = BackForward::goBack(*key);
  else if (key && button == kMouseForwardButton)
    handled = BackForward::goForward(*key);
  gtk_gesture_set_state(GTK_GESTURE(gesture),
                        handled ? GTK_EVENT_SEQUENCE_CLAIMED : GTK_EVENT_SEQUENCE_DENIED);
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
