#include "platform/desktop/BusyIndicator.h"

namespace platform::desktop::BusyIndicator {

namespace {

// The pending appearance, kept on the shown widget: it goes with the widget.
constexpr const char* kPendingKey = "intranet-busy-pending";

struct Pending {
  GtkWidget* shown;
  GtkWidget* spinner;
  guint source = 0;
};

void show(GtkWidget* shown, GtkWidget* spinner) {
  gtk_spinner_set_spinning(GTK_SPINNER(spinner), TRUE);
  gtk_widget_set_visible(shown, TRUE);
}

gboolean onDelayOver(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  pending->source = 0;
  GtkWidget* shown = pending->shown;
  GtkWidget* spinner = pending->spinner;
  // Frees `pending`.
  g_object_set_data(G_OBJECT(shown), kPendingKey, nullptr);
  show(shown, spinner);
  return G_SOURCE_REMOVE;
}

void dropPending(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  if (pending->source != 0)
    g_source_remove(pending->source);
  delete pending;
}

}  // namespace

void setBusy(GtkWidget* shown, GtkWidget* spinner, bool busy) {
  const bool showing =
      gtk_widget_get_visible(shown) && gtk_spinner_get_spinning(GTK_SPINNER(spinner));
  if (!busy) {
    g_object_set_data(G_OBJECT(shown), kPendingKey, nullptr);
    gtk_spinner_set_spinning(GTK_SPINNER(spinner), FALSE);
    gtk_widget_set_visible(shown, FALSE);
    return;
  }
  if (showing || g_object_get_data(G_OBJECT(shown), kPendingKey) != nullptr)
    return;
  auto* pending = new Pending{shown, spinner};
  pending->source = g_timeout_add(static_cast<guint>(kShowDelay.count()), onDelayOver, pending);
  g_object_set_data_full(G_OBJECT(shown), kPendingKey, pending, dropPending);
}

}  // namespace platform::desktop::BusyIndicator
