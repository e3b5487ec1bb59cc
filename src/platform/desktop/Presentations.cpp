/*
 * Keeps one GTK window for each presented controller, keyed by the controller's address and
 * holding its own reference to the window. present builds an AlertWindow for an alert controller
 * or a BrowserSheet for a Safari controller, and replaces any window already shown for that
 * controller. dismiss and the destructor destroy the windows. setParentWindow follows the app's
 * window through a weak pointer and its "map" signal. Windows made transient for it are presented
 * once it is mapped, and again on raise.
 */
#include "platform/desktop/Presentations.h"

#include <iostream>
#include <typeinfo>

#include "platform/desktop/AlertWindow.h"
#include "platform/desktop/BrowserSheet.h"
#include "platform/desktop/GtkStartup.h"
#include "platform/uikit/UIAlertController.h"

namespace platform::desktop {

namespace {

// The sheet's size when there is no parent, or the parent has no width yet.
constexpr int kDefaultSheetWidth = 375;
constexpr int kDefaultSheetHeight = 667;

}  // namespace

Presentations::~Presentations() {
  // Destroys every shown window, then detaches from the parent so that neither its signal nor its
  // weak pointer refers to this object afterwards.
  for (auto& [controller, window] : shown_)
    gtk_window_destroy(window.get());
  setParentWindow(nullptr);
}

void Presentations::setParentWindow(GtkWindow* parent) {
  // The old parent's handler and weak pointer are removed first; otherwise its "map" or its
  // finalization would still reach this object.
  if (parent_ != nullptr) {
    g_signal_handlers_disconnect_by_data(parent_, this);
    g_object_remove_weak_pointer(G_OBJECT(parent_), reinterpret_cast<gpointer*>(&parent_));
  }
  parent_ = parent;
  if (parent_ == nullptr)
    return;
  // When the window is finalized, the weak pointer resets parent_ to null, and attach then does
  // nothing.
  g_object_add_weak_pointer(G_OBJECT(parent_), reinterpret_cast<gpointer*>(&parent_));
  g_signal_connect_swapped(parent_, "map", G_CALLBACK(&Presentations::onParentMapped), this);
  // Windows presented before there was a parent are attached now.
  for (auto& [controller, window] : shown_)
    attach(window.get());
}

void Presentations::onParentMapped(Presentations* self) {
  self->raise();
}

void Presentations::raise() {
  for (auto& [controller, window] : shown_)
    attach(window.get());
}

void Presentations::attach(GtkWindow* window) {
  if (parent_ == nullptr)
    return;
  gtk_window_set_transient_for(window, parent_);
  // Shown before the app's window, a window would end up beneath it where no window manager
  // keeps it above (a bare X server); it is shown once the app's window is.
  if (gtk_widget_get_mapped(GTK_WIDGET(parent_)))
    gtk_window_present(window);
}

void Presentations::present(UIViewController& presented) {
  GtkStartup::ensureInitialized();
  GtkWindow* window = nullptr;
  if (auto* alert = dynamic_cast<UIAlertController*>(&presented)) {
    window = AlertWindow::create(*alert);
  } else if (auto* sheet = dynamic_cast<SFSafariViewController*>(&presented)) {
    int width = kDefaultSheetWidth;
    int height = kDefaultSheetHeight;
    // The sheet takes the parent's allocated size: a 1024×768 parent gives a 1024×768 sheet, and a
    // parent whose width is still 0 gives 375×667.
    if (parent_ != nullptr && gtk_widget_get_width(GTK_WIDGET(parent_)) > 0) {
      width = gtk_widget_get_width(GTK_WIDGET(parent_));
      height = gtk_widget_get_height(GTK_WIDGET(parent_));
    }
    window = BrowserSheet::create(*sheet, width, height);
  } else {
    std::cerr << "Warning: the desktop shows no window for a presented view controller of type "
              << typeid(presented).name() << '\n';
    return;
  }
  // operator[] inserts an empty slot for a new controller; a controller presented again has its
  // old window destroyed and replaced.
  auto& slot = shown_[&presented];
  if (slot)
    gtk_window_destroy(slot.get());
  slot.reset(GTK_WINDOW(g_object_ref(window)));
  attach(window);
}

void Presentations::dismiss(UIViewController& presented) {
  const auto it = shown_.find(&presented);
  if (it == shown_.end())
    return;
  // Keep the window object until it is destroyed: the dismissal may come from its own button.
  const glib::GObjectPtr<GtkWindow> window = std::move(it->second);
  // With the entry erased first, a dismiss reached again while the window is being destroyed finds
  // nothing and returns.
  shown_.erase(it);
  gtk_window_destroy(window.get());
}

GtkWindow* Presentations::windowFor(const UIViewController& presented) const {
  const auto it = shown_.find(&presented);
  // Null for a controller never presented, one already dismissed, or one of a type that gets no
  // window.
  return it != shown_.end() ? it->second.get() : nullptr;
}

}  // namespace platform::desktop
