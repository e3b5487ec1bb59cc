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

// Sets `spinner` spinning and turns it a step eight times a second, or stops it. The window is
// drawn again at each step only; an animation in the style sheet would have it drawn at every
// frame, which on a software-rendered desktop takes a good part of a core from the page that
// is loading.
void setSpinning(GtkWidget* spinner, bool spinning);

}  // namespace platform::desktop::BusyIndicator
