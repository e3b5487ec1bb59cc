// The floor of the start-up and memory comparison: one WebKitWebView in a GtkWindow that
// loads the address given on the command line, and nothing else. Any shell around WebKitGTK
// costs at least this much. The window has MiniBrowser's default size, 1024 x 768, unless a
// size is given, so that it can match another contender's window.
//
//   bench-floor URL [WIDTHxHEIGHT]

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>

namespace {

gboolean quitOnClose(GtkWindow* /*window*/, gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1024;
  int height = 768;
  char rest = 0;
  if (argc == 3 &&
      (std::sscanf(argv[2], "%dx%d%c", &width, &height, &rest) != 2 || width <= 0 || height <= 0)) {
    std::fprintf(stderr, "%s: the window size must be WIDTHxHEIGHT, got '%s'\n", argv[0], argv[2]);
    return 2;
  }
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s URL [WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  gtk_init();
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);

  GtkWidget* window = gtk_window_new();
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  g_signal_connect(window, "close-request", G_CALLBACK(quitOnClose), loop);

  GtkWidget* webView = webkit_web_view_new();
  gtk_window_set_child(GTK_WINDOW(window), webView);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(webView), argv[1]);
  gtk_window_present(GTK_WINDOW(window));

  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
