/*
 * Starts GTK at most once per process and installs a style sheet on the default display at
 * application priority, so its rules override the theme's. The sheet styles the view classes,
 * alerts and the refresh disc. It also draws spinners as a CSS ring with no icon, turned in eight
 * 45-degree steps by class names that a timer sets.
 */
#include "platform/desktop/GtkStartup.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <iostream>

namespace platform::desktop::GtkStartup {

namespace {

// The looks of the stand-ins for UIKit's views. Storyboard views are opaque, alerts are compact
// panels, and a refreshing page shows a spinner in a disc at the top of its content.
constexpr const char* kStyleSheet = R"(
.intranet-view { background-color: @theme_base_color; }
.intranet-refreshing {
  margin-top: 12px;
  padding: 6px;
  min-width: 20px;
  min-height: 20px;
  background-color: @theme_bg_color;
  box-shadow: 0 1px 3px alpha(black, 0.3);
}
.intranet-alert { padding: 18px; }
.intranet-alert-title { font-weight: bold; }
/* Spinners drawn as a ring: the theme's spinner icon is an SVG whose renderer adds several MiB
   to the process for a few pixels. A spinning one is turned in eight steps a turn, as the
   classic busy sprite, by a timer that gives it these classes (see BusyIndicator); an
   animation here would draw the window at every frame even between steps. */
spinner {
  -gtk-icon-source: none;
  min-width: 16px;
  min-height: 16px;
  border: 2px solid currentColor;
  border-top-color: transparent;
  border-radius: 50%;
}
spinner:checked { animation: none; }
spinner:checked.intranet-step-1 { transform: rotate(45deg); }
spinner:checked.intranet-step-2 { transform: rotate(90deg); }
spinner:checked.intranet-step-3 { transform: rotate(135deg); }
spinner:checked.intranet-step-4 { transform: rotate(180deg); }
spinner:checked.intranet-step-5 { transform: rotate(225deg); }
spinner:checked.intranet-step-6 { transform: rotate(270deg); }
spinner:checked.intranet-step-7 { transform: rotate(315deg); }
/* In the header bar at the size of its icons, ring and all. */
headerbar spinner { min-width: 12px; min-height: 12px; }
)";

// The display keeps its own reference to the provider, so releasing ours at the end leaves the
// rules installed.
void installStyleSheet() {
  GtkCssProvider* provider = gtk_css_provider_new();
  // A length of -1 tells GTK that the sheet ends at its terminating NUL.
  gtk_css_provider_load_from_data(provider, kStyleSheet, -1);
  gtk_style_context_add_provider_for_display(gdk_display_get_default(),
                                             GTK_STYLE_PROVIDER(provider),
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

}  // namespace

void ensureInitialized() {
  // Set only after GTK starts and the sheet is installed; a failed start ends the process, so no
  // later call ever retries.
  static bool started = false;
  if (started)
    return;
  // gtk_init_check reports a missing display by returning false, where gtk_init would abort.
  if (!gtk_init_check()) {
    std::cerr << "Cannot open a display: the desktop app needs a graphical session (or run it "
                 "under xvfb-run)\n";
    std::exit(1);
  }
  // This has to follow GTK's start, because the default display it installs on exists only
  // afterwards.
  installStyleSheet();
  started = true;
}

}  // namespace platform::desktop::GtkStartup
