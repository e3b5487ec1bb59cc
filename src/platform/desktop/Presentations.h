#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <unordered_map>

#include "platform/glib/GObjectPtr.h"
#include "platform/uikit/UIViewController.h"

namespace platform::desktop {

// The windows of presented controllers: an alert is a modal panel, the in-app browser a
// modal window; each goes when its controller is dismissed. Other controllers have no window
// of their own here (a warning says so).
class Presentations {
 public:
  Presentations() = default;
  ~Presentations();
  Presentations(const Presentations&) = delete;
  Presentations& operator=(const Presentations&) = delete;

  // The app's window, which the presented windows belong to. Windows are shown once it is
  // there; those presented before are shown then.
  void setParentWindow(GtkWindow* parent);

  // Brings the shown windows above the app's window again (after it was raised).
  void raise();

  void present(UIViewController& presented);
  void dismiss(UIViewController& presented);

  // The window shown for the controller, or null.
  GtkWindow* windowFor(const UIViewController& presented) const;

 private:
  void attach(GtkWindow* window);
  static void onParentMapped(Presentations* self);

  std::unordered_map<const UIViewController*, glib::GObjectPtr<GtkWindow>> shown_;
  GtkWindow* parent_ = nullptr;
};

}  // namespace platform::desktop
