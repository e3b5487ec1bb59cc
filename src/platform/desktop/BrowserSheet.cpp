/*
 * Builds the desktop window for an SFSafariViewController. It has a header with a Done button and
 * the page's host and address, and a web view in its own network session with a thin progress bar
 * over it. Done, Escape, Ctrl+W and the window manager's close all call the sheet's done() through
 * a weak reference, and none of them closes the window directly. Ctrl+Q activates the
 * application's quit action. create stores the main widgets on the window under string keys, so
 * the accessor functions at the end can find them later.
 */
#include "platform/desktop/BrowserSheet.h"

#include <memory>

#include "platform/desktop/WebsiteDataSessions.h"

namespace platform::desktop {

namespace {

using SheetRef = std::weak_ptr<UIViewController>;

// Keys for the widgets create attaches to the window; g_object_set_data holds no reference, so the
// pointers stay valid only while the window holds those widgets.
constexpr const char* kWebViewKey = "intranet-sheet-web-view";
constexpr const char* kDoneKey = "intranet-sheet-done";
constexpr const char* kAddressKey = "intranet-sheet-address";
constexpr const char* kProgressKey = "intranet-sheet-progress";

// Locking keeps the sheet alive while done() runs; a sheet already destroyed, or not an
// SFSafariViewController, is ignored.
void tapDone(const SheetRef& ref) {
  const auto keep = ref.lock();
  if (auto* sheet = dynamic_cast<SFSafariViewController*>(keep.get()))
    sheet->done();
}

void onDoneClicked(GtkButton*, gpointer data) {
  tapDone(*static_cast<SheetRef*>(data));
}

gboolean onCloseRequest(GtkWindow*, gpointer data) {
  tapDone(*static_cast<SheetRef*>(data));
  // The window goes when the sheet is dismissed.
  return TRUE;
}

// Destroy-notify for the SheetRef copy that each signal connection owns, freed when that
// connection goes.
void freeRef(gpointer data, GClosure*) {
  delete static_cast<SheetRef*>(data);
}

// TRUE marks the shortcut as handled, so the key goes no further.
gboolean onCloseKey(GtkWidget*, GVariant*, gpointer data) {
  tapDone(*static_cast<SheetRef*>(data));
  return TRUE;
}

gboolean onQuitKey(GtkWidget*, GVariant*, gpointer) {
  // The sheet is no window of the application's, so the application's own keys do not reach
  // it; its quit action ends the app as from the app's window.
  if (GApplication* application = g_application_get_default())
    g_action_group_activate_action(G_ACTION_GROUP(application), "quit", nullptr);
  return TRUE;
}

void addKeys(GtkWindow* window, const SheetRef& ref) {
  GtkEventController* keys = gtk_shortcut_controller_new();
  // Seen before the web page, which would take every key for itself.
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  // Escape and Ctrl+W share one action, whose own SheetRef copy is freed with the action.
  gtk_shortcut_controller_add_shortcut(
      GTK_SHORTCUT_CONTROLLER(keys),
      gtk_shortcut_new(
          gtk_alternative_trigger_new(gtk_keyval_trigger_new(GDK_KEY_Escape, GdkModifierType(0)),
                                      gtk_keyval_trigger_new(GDK_KEY_w, GDK_CONTROL_MASK)),
          gtk_callback_action_new(onCloseKey, new SheetRef(ref),
                                  [](gpointer data) { delete static_cast<SheetRef*>(data); })));
  gtk_shortcut_controller_add_shortcut(
      GTK_SHORTCUT_CONTROLLER(keys),
      gtk_shortcut_new(gtk_keyval_trigger_new(GDK_KEY_q, GDK_CONTROL_MASK),
                       gtk_callback_action_new(onQuitKey, nullptr, nullptr)));
  gtk_widget_add_controller(GTK_WIDGET(window), keys);
}

// The page's address, or the sheet's own until the web view has one.
gboolean addressOrFallback(GBinding*, const GValue* from, GValue* to, gpointer) {
  const char* uri = g_value_get_string(from);
  // FALSE leaves the label as it was, so a null or empty uri at the start of a load keeps the
  // previous address shown.
  if (uri == nullptr || *uri == '\0')
    return FALSE;
  g_value_set_string(to, uri);
  return TRUE;
}

}  // namespace

GtkWindow* BrowserSheet::create(SFSafariViewController& sheet, int width, int height) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new());
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_default_size(window, width, height);
  // A weak reference, so none of the window's handlers keeps the sheet alive.
  const SheetRef ref = sheet.weak_from_this();

  GtkWidget* header = gtk_header_bar_new();
  // Without the close and minimise buttons, Done is the visible way out.
  gtk_header_bar_set_show_title_buttons(GTK_HEADER_BAR(header), FALSE);
  GtkWidget* done = gtk_button_new_with_label("Done");
  g_signal_connect_data(done, "clicked", G_CALLBACK(onDoneClicked), new SheetRef(ref), freeRef,
                        GConnectFlags(0));
  gtk_header_bar_pack_start(GTK_HEADER_BAR(header), done);
  // The title is the host, or the whole address when the address has no host.
  const std::string title = sheet.url().host().value_or(sheet.url().absoluteString());
  // A title with the page's address below it, as GNOME's header bars show a subtitle.
  GtkWidget* titles = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_widget_set_valign(titles, GTK_ALIGN_CENTER);
  GtkWidget* titleLabel = gtk_label_new(title.c_str());
  gtk_label_set_ellipsize(GTK_LABEL(titleLabel), PANGO_ELLIPSIZE_END);
  gtk_widget_add_css_class(titleLabel, "title");
  GtkWidget* addressLabel = gtk_label_new(sheet.url().absoluteString().c_str());
  gtk_label_set_ellipsize(GTK_LABEL(addressLabel), PANGO_ELLIPSIZE_MIDDLE);
  gtk_label_set_single_line_mode(GTK_LABEL(addressLabel), TRUE);
  gtk_widget_add_css_class(addressLabel, "subtitle");
  gtk_box_append(GTK_BOX(titles), titleLabel);
  gtk_box_append(GTK_BOX(titles), addressLabel);
  gtk_header_bar_set_title_widget(GTK_HEADER_BAR(header), titles);
  gtk_window_set_titlebar(window, header);

  WebKitNetworkSession* session = WebsiteDataSessions::newPrivate();
  GtkWidget* webView =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session, nullptr));
  // The local reference is dropped once the web view has been built with the session.
  g_object_unref(session);
  // Without sync-create, the label keeps the sheet's address until the view first reports a uri.
  g_object_bind_property_full(webView, "uri", addressLabel, "label", G_BINDING_DEFAULT,
                              addressOrFallback, nullptr, nullptr, nullptr);

  // The load's progress, a thin bar over the top of the page while it loads.
  GtkWidget* progress = gtk_progress_bar_new();
  gtk_widget_set_valign(progress, GTK_ALIGN_START);
  // Clicks pass through the bar to the page beneath it.
  gtk_widget_set_can_target(progress, FALSE);
  g_object_bind_property(webView, "estimated-load-progress", progress, "fraction",
                         G_BINDING_SYNC_CREATE);
  // The bar shows only while a load runs; its fraction follows the estimated progress from 0 to 1.
  g_object_bind_property(webView, "is-loading", progress, "visible", G_BINDING_SYNC_CREATE);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_overlay_set_child(GTK_OVERLAY(overlay), webView);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), progress);
  gtk_window_set_child(window, overlay);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(webView), sheet.url().absoluteString().c_str());

  g_object_set_data(G_OBJECT(window), kWebViewKey, webView);
  g_object_set_data(G_OBJECT(window), kDoneKey, done);
  g_object_set_data(G_OBJECT(window), kAddressKey, addressLabel);
  g_object_set_data(G_OBJECT(window), kProgressKey, progress);
  addKeys(window, ref);
  // Returning TRUE from the handler refuses the close; the sheet's dismissal is what removes the
  // window.
  g_signal_connect_data(window, "close-request", G_CALLBACK(onCloseRequest), new SheetRef(ref),
                        freeRef, GConnectFlags(0));
  return window;
}

// Meaningful only for a window made by create, which stored the widget under this key.
WebKitWebView* BrowserSheet::webViewOf(GtkWindow* window) {
  return WEBKIT_WEB_VIEW(g_object_get_data(G_OBJECT(window), kWebViewKey));
}

GtkButton* BrowserSheet::doneButtonOf(GtkWindow* window) {
  return GTK_BUTTON(g_object_get_data(G_OBJECT(window), kDoneKey));
}

GtkLabel* BrowserSheet::addressLabelOf(GtkWindow* window) {
  return GTK_LABEL(g_object_get_data(G_OBJECT(window), kAddressKey));
}

GtkProgressBar* BrowserSheet::progressBarOf(GtkWindow* window) {
  return GTK_PROGRESS_BAR(g_object_get_data(G_OBJECT(window), kProgressKey));
}

}  // namespace platform::desktop
