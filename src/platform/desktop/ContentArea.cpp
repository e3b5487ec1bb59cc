/*
 * Defines a widget type that holds at most one child, gives that child its own whole allocation,
 * and reports each new size through a std::function kept on the heap. create fills in the natural
 * size and the callback after g_object_new, so init only sets defaults. setChild replaces the
 * child by unparenting the old one. Dispose unparents the child and finalize deletes the callback.
 */
#include "platform/desktop/ContentArea.h"

#include <new>

namespace platform::desktop {

namespace {

struct IntranetContentArea {
  GtkWidget parent_instance;
  GtkWidget* child;
  int naturalWidth;
  int naturalHeight;
  int width;
  int height;
  ContentArea::SizeChanged* sizeChanged;
};

struct IntranetContentAreaClass {
  GtkWidgetClass parent_class;
};

G_DEFINE_TYPE(IntranetContentArea, intranet_content_area, GTK_TYPE_WIDGET)

IntranetContentArea* asArea(gpointer widget) {
  return reinterpret_cast<IntranetContentArea*>(widget);
}

void intranet_content_area_init(IntranetContentArea* area) {
  area->child = nullptr;
  // -1 never equals a real allocation, so the first size_allocate always reports its size.
  area->width = -1;
  area->height = -1;
  area->sizeChanged = nullptr;
  gtk_widget_set_overflow(GTK_WIDGET(area), GTK_OVERFLOW_HIDDEN);
}

void contentAreaMeasure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum,
                        int* natural, int* minimumBaseline, int* naturalBaseline) {
  // The natural size comes only from create's values: with 800 by 600, the area asks for 800 wide
  // and 600 high, whatever the child wants.
  const auto* area = asArea(widget);
  *minimum = 0;
  *natural = orientation == GTK_ORIENTATION_HORIZONTAL ? area->naturalWidth : area->naturalHeight;
  *minimumBaseline = -1;
  *naturalBaseline = -1;
}

void contentAreaSizeAllocate(GtkWidget* widget, int width, int height, int baseline) {
  auto* area = asArea(widget);
  // Allocated before the unchanged-size check, because GTK expects a parent to allocate its
  // children on every pass.
  if (area->child != nullptr)
    gtk_widget_allocate(area->child, width, height, baseline, nullptr);
  if (width == area->width && height == area->height)
    return;
  area->width = width;
  area->height = height;
  // The pointer is null only before create sets it; an empty std::function is skipped as well.
  if (area->sizeChanged != nullptr && *area->sizeChanged)
    (*area->sizeChanged)(width, height);
}

void contentAreaDispose(GObject* object) {
  auto* area = asArea(object);
  g_clear_pointer(&area->child, gtk_widget_unparent);
  G_OBJECT_CLASS(intranet_content_area_parent_class)->dispose(object);
}

void contentAreaFinalize(GObject* object) {
  // Frees the std::function that create allocated; deleting null, as when create never set it,
  // does nothing.
  delete asArea(object)->sizeChanged;
  G_OBJECT_CLASS(intranet_content_area_parent_class)->finalize(object);
}

void intranet_content_area_class_init(IntranetContentAreaClass* klass) {
  GObjectClass* objectClass = G_OBJECT_CLASS(klass);
  objectClass->dispose = contentAreaDispose;
  objectClass->finalize = contentAreaFinalize;
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
  widgetClass->measure = contentAreaMeasure;
  widgetClass->size_allocate = contentAreaSizeAllocate;
}

}  // namespace

GtkWidget* ContentArea::create(int naturalWidth, int naturalHeight, SizeChanged sizeChanged) {
  auto* area = asArea(g_object_new(intranet_content_area_get_type(), nullptr));
  area->naturalWidth = naturalWidth;
  area->naturalHeight = naturalHeight;
  area->sizeChanged = new SizeChanged(std::move(sizeChanged));
  return GTK_WIDGET(area);
}

void ContentArea::setChild(GtkWidget* area, GtkWidget* child) {
  auto* state = asArea(area);
  g_clear_pointer(&state->child, gtk_widget_unparent);
  if (child == nullptr)
    return;
  state->child = child;
  gtk_widget_set_parent(child, area);
}

}  // namespace platform::desktop
