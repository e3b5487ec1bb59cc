// The floor of the click-to-load comparison: one WebKitWebView in a GtkWindow that loads the
// demo site's home page and then clicks, by script, the links between the home page and the
// news page in turn. Each click is timed in the page, from the click to the next page's load
// event, as in the app's run (bench-app-pages navigation).
//
// With --app-features the web view gets what the app's web view has from WebKit and GTK, and
// nothing of the app itself: the back and forward swipe gestures (as the app, only where the
// display has a touchpad or touchscreen), the panel-frame reporting script with its message
// handler, a read of every cookie at each navigation decision, and the app's window layout
// (header bar, overlay, clipped content area, fixed container). It tells how much of the app's
// time per click those cost on their own.
//
//   bench-floor-navigation URL CLICKS [WIDTHxHEIGHT] [--app-features]

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ClickTimes.h"
#include "NavigationTiming.h"
#include "platform/desktop/PanelFrames.h"
#include "platform/desktop/SwipeDevices.h"

namespace {

struct Run {
  WebKitWebView* view = nullptr;
  GMainLoop* loop = nullptr;
  int clicksLeft = 0;
  int clicked = 0;
  bool clickPending = false;
  std::vector<bench::ClickTime> times;
  int status = 0;
};

void evaluate(Run& run, const std::string& script, GAsyncReadyCallback done) {
  webkit_web_view_evaluate_javascript(run.view, script.c_str(), -1, nullptr, nullptr, nullptr, done,
                                      &run);
}

// The script's result as text; empty when it failed.
std::string resultText(Run& run, GAsyncResult* result) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(run.view, result, &error);
  if (value == nullptr) {
    std::fprintf(stderr, "bench-floor-navigation: script failed: %s\n", error->message);
    g_error_free(error);
    return {};
  }
  gchar* text = jsc_value_to_string(value);
  std::string copy = text != nullptr ? text : "";
  g_free(text);
  g_object_unref(value);
  return copy;
}

void fail(Run& run, const char* why) {
  std::fprintf(stderr, "bench-floor-navigation: %s\n", why);
  run.status = 1;
  g_main_loop_quit(run.loop);
}

bool onHomePage(Run& run) {
  const char* uri = webkit_web_view_get_uri(run.view);
  return uri != nullptr && !g_str_has_suffix(uri, "/news.html");
}

void onClicked(GObject*, GAsyncResult* result, gpointer data) {
  auto& run = *static_cast<Run*>(data);
  if (resultText(run, result) != "clicked")
    fail(run, "the page has no link to click");
}

gboolean clickNext(gpointer data) {
  auto& run = *static_cast<Run*>(data);
  if (run.clicksLeft == 0) {
    g_main_loop_quit(run.loop);
    return G_SOURCE_REMOVE;
  }
  --run.clicksLeft;
  run.clickPending = true;
  evaluate(run, bench::clickLinkScript(bench::linkOnPage(onHomePage(run))), onClicked);
  return G_SOURCE_REMOVE;
}

void readTime(Run& run);

void onTimeRead(GObject*, GAsyncResult* result, gpointer data) {
  auto& run = *static_cast<Run*>(data);
  const std::string text = resultText(run, result);
  if (text.empty()) {
    // The load event has not come yet.
    g_timeout_add_once(
        5, [](gpointer again) { readTime(*static_cast<Run*>(again)); }, &run);
    return;
  }
  if (++run.clicked > bench::kWarmUpClicks)
    run.times.push_back(bench::parseClickTime(text.c_str()));
  g_timeout_add(bench::kPauseMs, clickNext, &run);
}

void readTime(Run& run) {
  evaluate(run, bench::kClickToLoadScript, onTimeRead);
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto& run = *static_cast<Run*>(data);
  if (event != WEBKIT_LOAD_FINISHED)
    return;
  if (!run.clickPending) {
    // The first page: rest, then the first click.
    g_timeout_add(bench::kPauseMs, clickNext, &run);
    return;
  }
  run.clickPending = false;
  readTime(run);
}

// As the app's session-cookie check: every navigation decision reads the whole store, and the
// navigation goes on at once.
gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
    return FALSE;
  WebKitCookieManager* cookies =
      webkit_network_session_get_cookie_manager(webkit_web_view_get_network_session(view));
  webkit_cookie_manager_get_all_cookies(
      cookies, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        GList* list = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source),
                                                                   result, nullptr);
        g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
      },
      nullptr);
  webkit_policy_decision_use(decision);
  return TRUE;
}

// The app's window around the web view: a header bar, an overlay for the refresh spinner, a
// content area that clips, and the fixed container the app's views are placed in.
void placeAsTheApp(GtkWindow* window, GtkWidget* view, int width, int height) {
  GtkWidget* header = gtk_header_bar_new();
  gtk_window_set_titlebar(window, header);
  GtkWidget* area = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_widget_set_overflow(area, GTK_OVERFLOW_HIDDEN);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_vexpand(fixed, TRUE);
  gtk_box_append(GTK_BOX(area), fixed);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_overlay_set_child(GTK_OVERLAY(overlay), area);
  // The app's page has the size asked for, under the header bar.
  gtk_widget_set_size_request(view, width, height);
  gtk_fixed_put(GTK_FIXED(fixed), view, 0, 0);
  gtk_window_set_child(window, overlay);
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1024;
  int height = 768;
  char rest = 0;
  const bool appFeatures = argc > 3 && std::string(argv[argc - 1]) == "--app-features";
  const int sizeArguments = appFeatures ? argc - 1 : argc;
  if ((sizeArguments != 3 && sizeArguments != 4) || std::atoi(argv[2]) <= 0 ||
      (sizeArguments == 4 && (std::sscanf(argv[3], "%dx%d%c", &width, &height, &rest) != 2 ||
                              width <= 0 || height <= 0))) {
    std::fprintf(stderr, "usage: %s URL CLICKS [WIDTHxHEIGHT] [--app-features]\n", argv[0]);
    return 2;
  }
  gtk_init();
  Run run;
  run.loop = g_main_loop_new(nullptr, FALSE);
  run.clicksLeft = bench::kWarmUpClicks + std::atoi(argv[2]);

  GtkWidget* window = gtk_window_new();
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  // A throw-away session, as the app's --ephemeral gives it: caches in memory only.
  WebKitNetworkSession* session = webkit_network_session_new_ephemeral();
  run.view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session, nullptr));
  g_object_unref(session);
  std::unique_ptr<platform::desktop::PanelFrames> panelFrames;
  if (appFeatures) {
    webkit_settings_set_enable_back_forward_navigation_gestures(
        webkit_web_view_get_settings(run.view), platform::desktop::SwipeDevices::present());
    panelFrames = std::make_unique<platform::desktop::PanelFrames>(
        webkit_web_view_get_user_content_manager(run.view));
    g_signal_connect(run.view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    placeAsTheApp(GTK_WINDOW(window), GTK_WIDGET(run.view), width, height);
  } else {
    gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(run.view));
  }
  g_signal_connect(run.view, "load-changed", G_CALLBACK(onLoadChanged), &run);
  webkit_web_view_load_uri(run.view, argv[1]);
  gtk_window_present(GTK_WINDOW(window));

  g_main_loop_run(run.loop);
  if (run.status == 0)
    bench::printClickTimes(appFeatures ? "floor-app-features" : "floor", run.times);
  gtk_window_destroy(GTK_WINDOW(window));
  g_main_loop_unref(run.loop);
  return run.status;
}
