#include "platform/desktop/BrowserSheet.h"

#include <memory>

#include "platform/desktop/WebsiteDataSessions.h"

namespace platform::desktop {

namespace {

using SheetRef = std::weak_ptr<UIViewController>;

constexpr const char* kWebViewKey = "intranet-sheet-web-view";
constexpr const char* kDoneKey = "intranet-sheet-done";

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

void freeRef(gpointer data, GClosure*) {
  delete static_cast<SheetRef*>(data);
}

}  // namespace

GtkWindow* BrowserSheet::create(SFSafariViewController& sheet, int width, int height) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new());
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_default_size(window, width, height);
  const SheetRef ref = sheet.weak_from_this();

  GtkWidget* header = gtk_header_bar_new();
  gtk_header_bar_set_show_title_buttons(GTK_HEADER_BAR(header), FALSE);
  GtkWidget* done = gtk_button_new_with_label("Done");
  g_signal_connect_data(done, "clicked", G_CALLBACK(onDoneClicked), new SheetRef(ref), freeRef,
                        GConnectFlags(0));
  gtk_header_bar_pack_start(GTK_HEADER_BAR(header), done);
  const std::string title = sheet.url().host().value_or(sheet.url().absoluteString());
  GtkWidget* titleLabel = gtk_label_new(title.c_str());
  gtk_label_set_ellipsize(GTK_LABEL(titleLabel), PANGO_ELLIPSIZE_END);
  gtk_header_bar_set_title_widget(GTK_HEADER_BAR(header), titleLabel);
  gtk_window_set_titlebar(window, header);

  WebKitNetworkSession* session = WebsiteDataSessions::newPrivate();
  GtkWidget* webView =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session, nullptr));
  g_object_unref(session);
  gtk_window_set_child(window, webView);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(webView), sheet.url().absoluteString().c_str());

  g_object_set_data(G_OBJECT(window), kWebViewKey, webView);
  g_object_set_data(G_OBJECT(window), kDoneKey, done);
  g_signal_connect_data(window, "close-request", G_CALLBACK(onCloseRequest), new SheetRef(ref),
                        freeRef, GConnectFlags(0));
  return window;
}

WebKitWebView* BrowserSheet::webViewOf(GtkWindow* window) {
  return WEBKIT_WEB_VIEW(g_object_get_data(G_OBJECT(window), kWebViewKey));
}

GtkButton* BrowserSheet::doneButtonOf(GtkWindow* window) {
  return GTK_BUTTON(g_object_get_data(G_OBJECT(window), kDoneKey));
}

}  // namespace platform::desktop
