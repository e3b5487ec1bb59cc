#include "platform/desktop/DesktopWebEngine.h"

#include <iostream>
#include <utility>

#include "platform/desktop/NavigationActions.h"
#include "platform/desktop/SwipeDevices.h"

namespace platform::desktop {

namespace {

// The engine a signal was connected with, kept alive while its handler runs: the client may
// let go of it.
std::shared_ptr<DesktopWebEngine> engineFrom(gpointer data) {
  return std::static_pointer_cast<DesktopWebEngine>(
      static_cast<DesktopWebEngine*>(data)->shared_from_this());
}

}  // namespace

std::shared_ptr<DesktopWebEngine> DesktopWebEngine::make(
    const WKWebViewConfiguration& configuration, WebKitNetworkSession* session) {
  WebKitWebView* related = nullptr;
  if (const auto opener =
          std::dynamic_pointer_cast<DesktopWebEngine>(configuration.relatedEngine.lock())) {
    related = opener->webView();
  }
  // A related view takes its session and web process from the other view; WebKit refuses a
  // view for a new window that was not made this way. Each view has user content of its own:
  // the panel-frame reports carry a secret of the view's own.
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  GObject* view = related != nullptr
                      ? G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                              "user-content-manager", content, nullptr))
                      : G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session,
                                              "user-content-manager", content, nullptr));
  g_object_unref(content);
  g_object_ref_sink(view);
  return std::make_shared<DesktopWebEngine>(Passkey{}, configuration, WEBKIT_WEB_VIEW(view),
                                            related);
}

DesktopWebEngine::DesktopWebEngine(Passkey, WKWebViewConfiguration configuration,
                                   WebKitWebView* view, WebKitWebView* relatedView)
    : WebEngine(std::move(configuration)),
      view_(view),
      relatedView_(relatedView),
      panelFrames_(webkit_web_view_get_user_content_manager(view)) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(&DesktopWebEngine::onDecidePolicy), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(&DesktopWebEngine::onLoadChanged), this);
  g_signal_connect(view, "load-failed", G_CALLBACK(&DesktopWebEngine::onLoadFailed), this);
  g_signal_connect(view, "create", G_CALLBACK(&DesktopWebEngine::onCreate), this);
  g_signal_connect(view, "close", G_CALLBACK(&DesktopWebEngine::onClose), this);
  g_signal_connect(view, "script-dialog", G_CALLBACK(&DesktopWebEngine::onScriptDialog), this);
  g_signal_connect(view, "notify::is-web-process-responsive",
                   G_CALLBACK(&DesktopWebEngine::onResponsivenessChanged), this);
  g_signal_connect(view, "web-process-terminated",
                   G_CALLBACK(&DesktopWebEngine::onWebProcessTerminated), this);
  g_signal_connect_swapped(view, "notify::root", G_CALLBACK(&DesktopWebEngine::applyGestures),
                           this);
  // A new window's view joins a window already on screen.
  if (relatedView != nullptr)
    g_signal_connect(view, "map", G_CALLBACK(&DesktopWebEngine::onMap), nullptr);
  // A touchpad plugged in later brings the swipe gestures.
  if (GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(view))) {
    if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
      seat_.reset(GDK_SEAT(g_object_ref(seat)));
      g_signal_connect_swapped(seat, "device-added", G_CALLBACK(&DesktopWebEngine::applyGestures),
                               this);
      g_signal_connect_swapped(seat, "device-removed", G_CALLBACK(&DesktopWebEngine::applyGestures),
                               this);
    }
  }
}

DesktopWebEngine::~DesktopWebEngine() {
  stopLoadTimeout();
  // The view may outlive the engine for a moment (a widget tree still holds it).
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  if (seat_)
    g_signal_handlers_disconnect_by_data(seat_.get(), this);
  webkit_web_view_stop_loading(view_.get());
}

void DesktopWebEngine::loadImpl(const URLRequest& request) {
  nextLoadTimeout_ = request.timeoutInterval;
  const std::string address = request.url->absoluteString();
  startAskedLoad([this, address] {
    WebKitURIRequest* uriRequest = webkit_uri_request_new(address.c_str());
    webkit_web_view_load_request(view_.get(), uriRequest);
    g_object_unref(uriRequest);
  });
}

void DesktopWebEngine::reloadImpl() {
  startAskedLoad([this] { webkit_web_view_reload(view_.get()); });
}

void DesktopWebEngine::startAskedLoad(std::function<void()> load) {
  askedLoad_ = std::move(load);
  if (!webkit_web_view_get_is_web_process_responsive(view_.get())) {
    restartWebProcessForAskedLoad();
    return;
  }
  askedLoad_();
}

void DesktopWebEngine::restartWebProcessForAskedLoad() {
  // A page stuck in a script never gets to a load queued behind it: the hung process is
  // ended, and the load starts a new one.
  terminatingWebProcess_ = true;
  webkit_web_view_terminate_web_process(view_.get());
  askedLoad_();
}

void DesktopWebEngine::onResponsivenessChanged(WebKitWebView* view, GParamSpec*, gpointer engine) {
  const auto self = engineFrom(engine);
  // WebKit notices a hung process only once it waits for an answer, such as the load asked
  // for; that load still goes ahead, in a new process.
  if (!webkit_web_view_get_is_web_process_responsive(view) && self->askedLoad_)
    self->restartWebProcessForAskedLoad();
}

void DesktopWebEngine::onWebProcessTerminated(WebKitWebView*,
                                              WebKitWebProcessTerminationReason reason,
                                              gpointer engine) {
  const auto self = engineFrom(engine);
  const bool ownRestart = std::exchange(self->terminatingWebProcess_, false) &&
                          reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API;
  self->stopLoadTimeout();
  if (!ownRestart)
    self->contentProcessDidTerminate();
}

bool DesktopWebEngine::canGoBackImpl() const {
  return webkit_web_view_can_go_back(view_.get());
}

bool DesktopWebEngine::hasCommittedPageImpl() const {
  // After a failed first load WebKit's back-forward list has no current item, and a reload
  // does nothing.
  return webkit_back_forward_list_get_current_item(
             webkit_web_view_get_back_forward_list(view_.get())) != nullptr;
}

void DesktopWebEngine::setAllowsBackForwardNavigationGesturesImpl(bool allow) {
  allowsGestures_ = allow;
  applyGestures(this);
}

void DesktopWebEngine::onMap(GtkWidget* view, gpointer) {
  // A view that joins a window already on screen (a pushed pop-up) could stay blank: GTK's
  // frame clock sometimes stops after a frame although a redraw is due, and WebKit's first
  // frame of the page then waits for one that never comes. Redraws asked by a timer rather
  // than by the frame clock start it again; the page is up within its first second.
  struct Redraws {
    glib::GObjectPtr<GtkWidget> view;
    int left;
  };
  constexpr guint kInterval = 100;  // ms
  constexpr int kRedraws = 10;
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, kInterval,
      [](gpointer data) {
        auto& redraws = *static_cast<Redraws*>(data);
        if (!gtk_widget_get_mapped(redraws.view.get()))
          return gboolean(G_SOURCE_REMOVE);
        gtk_widget_queue_draw(redraws.view.get());
        return gboolean(--redraws.left > 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE);
      },
      new Redraws{glib::GObjectPtr<GtkWidget>(GTK_WIDGET(g_object_ref(view))), kRedraws},
      [](gpointer data) { delete static_cast<Redraws*>(data); });
}

void DesktopWebEngine::applyGestures(DesktopWebEngine* self) {
  // With gestures on, WebKit snapshots the page at each navigation, which crashes it when
  // the view is in no window (a screen popped off, the window closed while the page still
  // navigates), and costs every navigation a render of the page where nobody can swipe. The
  // keys and mouse buttons for back and forward work either way.
  const bool inWindow = gtk_widget_get_root(GTK_WIDGET(self->view_.get())) != nullptr;
  webkit_settings_set_enable_back_forward_navigation_gestures(
      webkit_web_view_get_settings(self->view_.get()),
      self->allowsGestures_ && inWindow && SwipeDevices::present());
}

std::optional<URL> DesktopWebEngine::urlImpl() const {
  const char* uri = webkit_web_view_get_uri(view_.get());
  if (uri == nullptr)
    return std::nullopt;
  return URL::fromStringEncodingInvalidCharacters(uri);
}

gboolean DesktopWebEngine::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer engine) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      const auto self = engineFrom(engine);
      return self->decideNavigation(decision, NavigationTarget::sameView);
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      // A link aimed at a new window is a navigation action without a target frame: the
      // client judges it like any other, and only an allowed one goes on to "create".
      const auto self = engineFrom(engine);
      return self->decideNavigation(decision, NavigationTarget::newWindow);
    }
    default:
      return FALSE;
  }
}

bool DesktopWebEngine::decideNavigation(WebKitPolicyDecision* decision, NavigationTarget target) {
  if (!hasClient())
    return false;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const WKNavigationAction navigation = navigationActionFrom(action, committedPage_, target);
  // WebKit's question is held until the client answers, which it does exactly once.
  auto* held = WEBKIT_POLICY_DECISION(g_object_ref(decision));
  decidePolicy(navigation, [held](WKNavigationActionPolicy policy) {
    if (policy == WKNavigationActionPolicy::allow) {
      webkit_policy_decision_use(held);
    } else {
      webkit_policy_decision_ignore(held);
    }
    g_object_unref(held);
  });
  return true;
}

void DesktopWebEngine::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer engine) {
  const auto self = engineFrom(engine);
  self->loadChanged(event);
}

void DesktopWebEngine::loadChanged(WebKitLoadEvent event) {
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      committed_ = false;
      failed_ = false;
      timedOut_ = false;
      startLoadTimeout();
      didStartProvisionalNavigation();
      break;
    case WEBKIT_LOAD_COMMITTED:
      askedLoad_ = nullptr;
      stopLoadTimeout();
      committed_ = true;
      committedPage_ = url();
      didCommit();
      break;
    case WEBKIT_LOAD_FINISHED:
      stopLoadTimeout();
      // WebKit ends a failed load with "finished" too; the failure was reported already.
      if (!failed_)
        didFinish();
      break;
    case WEBKIT_LOAD_REDIRECTED:
      break;
  }
}

gboolean DesktopWebEngine::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error,
                                        gpointer engine) {
  const auto self = engineFrom(engine);
  self->loadFailed(error);
  // WebKit's own error page would be a load of its own, with its own commit and finish, which
  // the app would take for its page; the web view keeps what it showed instead, as on iOS.
  return TRUE;
}

void DesktopWebEngine::loadFailed(const GError* error) {
  askedLoad_ = nullptr;
  stopLoadTimeout();
  failed_ = true;
  const bool timedOut = std::exchange(timedOut_, false);
  // The app treats every failure alike and reads no error, so WebKit's own is passed on. The
  // stop that ends a timed-out load reads as a cancellation; the delegate hears why.
  const NSError failure =
      timedOut ? NSError{"NSURLErrorDomain", -1001, "The request timed out."}
               : NSError{g_quark_to_string(error->domain), error->code, error->message};
  didFail(failure, committed_ ? LoadPhase::committed : LoadPhase::provisional);
}

void DesktopWebEngine::startLoadTimeout() {
  stopLoadTimeout();
  const auto timeout = std::exchange(nextLoadTimeout_, URLRequest().timeoutInterval);
  loadTimeoutSource_ = g_timeout_add_seconds(static_cast<guint>(timeout.count()),
                                             &DesktopWebEngine::onLoadTimeout, this);
}

void DesktopWebEngine::stopLoadTimeout() {
  if (loadTimeoutSource_ != 0) {
    g_source_remove(loadTimeoutSource_);
    loadTimeoutSource_ = 0;
  }
}

gboolean DesktopWebEngine::onLoadTimeout(gpointer engine) {
  const auto self = engineFrom(engine);
  self->loadTimeoutSource_ = 0;
  self->timedOut_ = true;
  webkit_web_view_stop_loading(self->view_.get());
  return G_SOURCE_REMOVE;
}

GtkWidget* DesktopWebEngine::onCreate(WebKitWebView*, WebKitNavigationAction* action,
                                      gpointer engine) {
  const auto self = engineFrom(engine);
  return self->openWindow(action);
}

GtkWidget* DesktopWebEngine::openWindow(WebKitNavigationAction* action) {
  const auto window =
      createWindow(navigationActionFrom(action, committedPage_, NavigationTarget::newWindow));
  if (!window)
    return nullptr;
  const auto created = std::dynamic_pointer_cast<DesktopWebEngine>(window);
  if (!created || created->relatedView_ != view_.get()) {
    std::cerr << "Warning: the web view given for a new window was not made with the "
                 "configuration WebKit passed; no window opens\n";
    return nullptr;
  }
  // WebKit takes no reference of its own and loads the request into the view by itself.
  return GTK_WIDGET(created->webView());
}

void DesktopWebEngine::onClose(WebKitWebView*, gpointer engine) {
  const auto self = engineFrom(engine);
  self->didClose();
}

gboolean DesktopWebEngine::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog,
                                          gpointer engine) {
  const auto self = engineFrom(engine);
  return self->runScriptDialog(dialog);
}

bool DesktopWebEngine::runScriptDialog(WebKitScriptDialog* dialog) {
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      break;
    // A dialog that is handled but not kept is answered with its current values when the
    // signal returns (closing it inside the handler crashes WebKit): no text for a prompt.
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      // The app shows no text-input panel: as with a UI delegate that does not offer one,
      // prompt() gets no panel and returns null at once.
      return true;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      // Nor does it ask before a page is left: the page may always go.
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      return true;
  }
  const char* text = webkit_script_dialog_get_message(dialog);
  const std::string message = text != nullptr ? text : "";
  // The panel names the frame that raised it, never the main page for another frame.
  URLRequest frameRequest;
  frameRequest.url = panelFrames_.takeReportedFrame();
  const WKFrameInfo frame{frameRequest.url == committedPage_, frameRequest};
  // The panel stays open until the client answers, which it does exactly once; a page whose
  // web view is gone gets its panel dismissed at once.
  WebKitScriptDialog* held = webkit_script_dialog_ref(dialog);
  const auto answer = [held](bool confirmed) {
    if (webkit_script_dialog_get_dialog_type(held) == WEBKIT_SCRIPT_DIALOG_CONFIRM)
      webkit_script_dialog_confirm_set_confirmed(held, confirmed);
    webkit_script_dialog_close(held);
    webkit_script_dialog_unref(held);
  };
  if (type == WEBKIT_SCRIPT_DIALOG_ALERT) {
    runAlert(message, frame, [answer] { answer(false); });
  } else {
    runConfirm(message, frame, answer);
  }
  return true;
}

}  // namespace platform::desktop
