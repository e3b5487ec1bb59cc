#pragma once

#include <webkit/webkit.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/desktop/NavigationActions.h"
#include "platform/desktop/PanelFrames.h"
#include "platform/glib/GObjectPtr.h"
#include "platform/webkit/WebEngine.h"

namespace platform::desktop {

// A web engine on a WebKitWebView. It reports WebKit's signals to its client in WebKit's
// order and answers WebKit's questions (policy decisions, script panels) when the client
// answers, which may be at once or later.
class DesktopWebEngine final : public WebEngine {
  struct Passkey {};

 public:
  // A new view in the session, or, when the configuration names a related engine of this
  // backend, a view related to that engine's view (sharing its web process and session), as
  // WebKit requires of the view it gets for a new window.
  static std::shared_ptr<DesktopWebEngine> make(const WKWebViewConfiguration& configuration,
                                                WebKitNetworkSession* session);

  DesktopWebEngine(Passkey, WKWebViewConfiguration configuration, WebKitWebView* view,
                   WebKitWebView* relatedView);
  ~DesktopWebEngine() override;
  DesktopWebEngine(const DesktopWebEngine&) = delete;
  DesktopWebEngine& operator=(const DesktopWebEngine&) = delete;

  WebKitWebView* webView() const { return view_.get(); }

 private:
  void loadImpl(const URLRequest& request) override;
  void reloadImpl() override;
  bool canGoBackImpl() const override;
  bool hasCommittedPageImpl() const override;
  void setAllowsBackForwardNavigationGesturesImpl(bool allow) override;
  std::optional<URL> urlImpl() const override;

  static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer engine);
  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer engine);
  static gboolean onLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* failingURI,
                               GError* error, gpointer engine);
  static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer engine);
  static void onClose(WebKitWebView* view, gpointer engine);
  static gboolean onScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer engine);

  bool decideNavigation(WebKitPolicyDecision* decision, NavigationTarget target);
  void loadChanged(WebKitLoadEvent event);
  void loadFailed(const GError* error);
  GtkWidget* openWindow(WebKitNavigationAction* action);
  bool runScriptDialog(WebKitScriptDialog* dialog);
  static gboolean onLoadTimeout(gpointer engine);
  static void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                     gpointer engine);
  static void onResponsivenessChanged(WebKitWebView* view, GParamSpec* property, gpointer engine);
  void startAskedLoad(std::function<void()> load);
  void restartWebProcessForAskedLoad();
  void startLoadTimeout();
  void stopLoadTimeout();
  static void applyGestures(DesktopWebEngine* self);
  static void onMap(GtkWidget* view, gpointer unused);

  glib::GObjectPtr<WebKitWebView> view_;
  // The view this one was made related to; only compared, never used.
  WebKitWebView* relatedView_;
  bool committed_ = false;
  bool failed_ = false;
  // WebKitGTK has no time-out of its own for a server that accepts and never answers: a load
  // that has not committed within its request's time-out is stopped and fails. Loads that
  // WebKit starts itself (links, reloads) take a new request's default.
  std::chrono::seconds nextLoadTimeout_ = URLRequest().timeoutInterval;
  guint loadTimeoutSource_ = 0;
  bool timedOut_ = false;
  // Set while the engine itself ends a hung web process, which is no crash to report.
  bool terminatingWebProcess_ = false;
  // The load or reload the client last asked for, until it commits or fails: asked again in
  // a new web process when the current one turns out to hang.
  std::function<void()> askedLoad_;
  // The page the view last committed to: the source of the navigations it starts. The view's
  // own address already names a load that has only been asked for.
  std::optional<URL> committedPage_;
  PanelFrames panelFrames_;
  // What the client asked for; WebKit has the gestures only while the view is in a window
  // and the display has something to swipe with.
  bool allowsGestures_ = false;
  // Tells when pointing devices come and go.
  glib::GObjectPtr<GdkSeat> seat_;
};

}  // namespace platform::desktop
