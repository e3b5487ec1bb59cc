/*
 * Shows a busy indicator only after a delay, and turns its spinner in eighth-turn steps by
 * swapping CSS classes on a timer. setBusy starts a timeout and keeps its Pending record on the
 * shown widget; when the timeout fires, show starts the spinner through setSpinning and reveals
 * the widget. setSpinning keeps a Turning record on the spinner, and onStep moves that record
 * through the step classes. Both records are owned as object data, so clearing the key or
 * destroying the widget runs dropPending or dropTurning, which remove the timeout and free the
 * record.
 */
#include "platform/desktop/BusyIndicator.h"

#include <array>

namespace platform::desktop::BusyIndicator {

namespace {

// The turning of a spinning spinner, kept on it: it goes with the widget.
constexpr const char* kTurningKey = "intranet-turning";
// Milliseconds per step: 8 steps of 125 make one full turn each second.
constexpr guint kStepInterval = 125;
// The style sheet turns a spinner with one of these classes by that many eighths of a turn.
constexpr std::array<const char*, 8> kStepClasses = {
    "intranet-step-0", "intranet-step-1", "intranet-step-2", "intranet-step-3",
    "intranet-step-4", "intranet-step-5", "intranet-step-6", "intranet-step-7"};

struct Turning {
  GtkWidget* spinner;
  std::size_t step = 0;
  guint source = 0;
};

// Swaps the current step class for the next one, and the modulo wraps step 7 back to 0; continuing
// keeps the timeout alive until dropTurning removes it.
gboolean onStep(gpointer data) {
  auto* turning = static_cast<Turning*>(data);
  gtk_widget_remove_css_class(turning->spinner, kStepClasses[turning->step]);
  turning->step = (turning->step + 1) % kStepClasses.size();
  gtk_widget_add_css_class(turning->spinner, kStepClasses[turning->step]);
  return G_SOURCE_CONTINUE;
}

void dropTurning(gpointer data) {
  auto* turning = static_cast<Turning*>(data);
  g_source_remove(turning->source);
  delete turning;
}

// The pending appearance, kept on the shown widget: it goes with the widget.
constexpr const char* kPendingKey = "intranet-busy-pending";

struct Pending {
  GtkWidget* shown;
  GtkWidget* spinner;
  guint source = 0;
};

void show(GtkWidget* shown, GtkWidget* spinner) {
  setSpinning(spinner, true);
  gtk_widget_set_visible(shown, TRUE);
}

gboolean onDelayOver(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  // Zeroed first because clearing the data below runs dropPending, which must not remove the
  // source that is being dispatched now; returning G_SOURCE_REMOVE ends it instead.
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
    setSpinning(spinner, false);
    gtk_widget_set_visible(shown, FALSE);
    return;
  }
  // A repeated busy call while the indicator is shown or still pending does nothing, so the delay
  // is not restarted.
  if (showing || g_object_get_data(G_OBJECT(shown), kPendingKey) != nullptr)
    return;
  auto* pending = new Pending{shown, spinner};
  pending->source = g_timeout_add(static_cast<guint>(kShowDelay.count()), onDelayOver, pending);
  g_object_set_data_full(G_OBJECT(shown), kPendingKey, pending, dropPending);
}

void setSpinning(GtkWidget* spinner, bool spinning) {
  auto* turning = static_cast<Turning*>(g_object_get_data(G_OBJECT(spinner), kTurningKey));
  gtk_spinner_set_spinning(GTK_SPINNER(spinner), spinning);
  // Already in the asked state, so only the GtkSpinner flag needed setting.
  if (spinning == (turning != nullptr))
    return;
  if (!spinning) {
    gtk_widget_remove_css_class(spinner, kStepClasses[turning->step]);
    // Stops the steps.
    g_object_set_data(G_OBJECT(spinner), kTurningKey, nullptr);
    return;
  }
  turning = new Turning{spinner};
  gtk_widget_add_css_class(spinner, kStepClasses[turning->step]);
  turning->source = g_timeout_add(kStepInterval, onStep, turning);
  g_object_set_data_full(G_OBJECT(spinner), kTurningKey, turning, dropTurning);
}

}  // namespace platform::desktop::BusyIndicator
