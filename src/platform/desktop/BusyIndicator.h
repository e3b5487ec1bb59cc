#pragma once

#include <gtk/gtk.h>

#include <chrono>

namespace platform::desktop::BusyIndicator {

// How long work goes on before its indicator shows. A site link on a fast intranet loads in a
// few milliseconds: a spinner for that would only flash, and each time it shows and hides
// the window is drawn again, which on a software-rendered desktop takes longer than the load.
inline constexpr std::chrono::milliseconds kShowDelay{250};

// Shows `shown` with `spinner` turning once the work has gone on for kShowDelay, or at once
// when it already shows; hides it and stops the spinner at once when the work ends. `shown`
// is the spinner itself or a container that holds it.
void setBusy(GtkWidget* shown, GtkWidget* spinner, bool busy);

}  // namespace platform::desktop::BusyIndicator
