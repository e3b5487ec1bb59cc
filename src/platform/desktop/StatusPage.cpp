/*
 * Builds a status page: a vertical box holding one centred column whose first two children are an
 * icon and a heading. lookFor maps a scene identifier to a fixed icon and title, and create builds
 * the widgets. place, iconOf and headingOf find the column, icon and heading only by child order.
 * That order must therefore hold: a widget inserted before the icon would be taken for it.
 */
#include "platform/desktop/StatusPage.h"

namespace platform::desktop::StatusPage {

namespace {

// Only "connection-lost" has a look; lookFor gives null for every other identifier.
constexpr Look kConnectionLost{"network-offline-symbolic", "Connection Lost"};

// Sizes as in GNOME's own status pages.
constexpr int kIconSize = 128;
constexpr int kSpacing = 12;
constexpr int kIconGap = 24;
constexpr int kMargin = 36;

// The column is the page's only child, appended in create.
GtkWidget* columnOf(GtkWidget* page) {
  return gtk_widget_get_first_child(page);
}

}  // namespace

const Look* lookFor(std::string_view sceneIdentifier) {
  if (sceneIdentifier == "connection-lost")
    return &kConnectionLost;
  return nullptr;
}

GtkWidget* create(const Look& look) {
  GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, kSpacing);
  gtk_widget_set_valign(column, GTK_ALIGN_CENTER);
  gtk_widget_set_halign(column, GTK_ALIGN_CENTER);
  // Letting the column expand vertically gives it the page's height, so centre alignment puts its
  // content mid-page.
  gtk_widget_set_vexpand(column, TRUE);
  gtk_widget_set_margin_top(column, kMargin);
  gtk_widget_set_margin_bottom(column, kMargin);
  // The sides get the smaller kSpacing (12), while the top and bottom get kMargin (36).
  gtk_widget_set_margin_start(column, kSpacing);
  gtk_widget_set_margin_end(column, kSpacing);
  gtk_box_append(GTK_BOX(page), column);

  GtkWidget* icon = gtk_image_new_from_icon_name(look.iconName);
  gtk_image_set_pixel_size(GTK_IMAGE(icon), kIconSize);
  gtk_widget_add_css_class(icon, "dim-label");
  gtk_widget_set_margin_bottom(icon, kIconGap);
  gtk_box_append(GTK_BOX(column), icon);

  GtkWidget* heading = gtk_label_new(look.title);
  gtk_label_set_wrap(GTK_LABEL(heading), TRUE);
  gtk_label_set_justify(GTK_LABEL(heading), GTK_JUSTIFY_CENTER);
  gtk_widget_add_css_class(heading, "title-1");
  gtk_box_append(GTK_BOX(column), heading);
  return page;
}

void place(GtkWidget* page, GtkWidget* child, GtkWidget* previous) {
  GtkWidget* column = columnOf(page);
  // A null previous puts the child straight after the heading, above any content already placed.
  GtkWidget* after = previous != nullptr ? previous : headingOf(page);
  if (gtk_widget_get_parent(child) != column) {
    // A child still in a GtkFixed is taken out with gtk_fixed_remove; any other parent is left
    // with gtk_widget_unparent, so the child has no parent when it is inserted into the box.
    if (GtkWidget* parent = gtk_widget_get_parent(child); GTK_IS_FIXED(parent)) {
      gtk_fixed_remove(GTK_FIXED(parent), child);
    } else if (parent != nullptr) {
      gtk_widget_unparent(child);
    }
    gtk_widget_set_halign(child, GTK_ALIGN_CENTER);
    gtk_box_insert_child_after(GTK_BOX(column), child, after);
  } else if (gtk_widget_get_prev_sibling(child) != after) {
    gtk_box_reorder_child_after(GTK_BOX(column), child, after);
  }
}

GtkWidget* iconOf(GtkWidget* page) {
  return gtk_widget_get_first_child(columnOf(page));
}

GtkWidget* headingOf(GtkWidget* page) {
  // The heading is found as the icon's next sibling, which holds because place always inserts
  // after some widget and never before the icon.
  return gtk_widget_get_next_sibling(iconOf(page));
}

}  // namespace platform::desktop::StatusPage
