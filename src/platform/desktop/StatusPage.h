#pragma once

#include <gtk/gtk.h>

#include <string_view>

namespace platform::desktop {

// A page for a state with nothing else to show, such as a lost connection, as GNOME apps draw
// one: a large dimmed symbolic icon, a heading, then the page's own content, all centred.
namespace StatusPage {

struct Look {
  const char* iconName;
  const char* title;
};

// How the storyboard's view with this scene identifier is shown on the desktop, when it is
// shown as a status page. The storyboard has no icons or headings of the desktop's kind, so
// they are kept here.
const Look* lookFor(std::string_view sceneIdentifier);

GtkWidget* create(const Look& look);
// Puts the child into the page's column, centred, just below `previous`, or below the heading
// when `previous` is null.
void place(GtkWidget* page, GtkWidget* child, GtkWidget* previous);

// The page's icon and heading.
GtkWidget* iconOf(GtkWidget* page);
GtkWidget* headingOf(GtkWidget* page);

}  // namespace StatusPage

}  // namespace platform::desktop
