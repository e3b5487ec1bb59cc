#include "platform/desktop/AlertWindow.h"

#include <memory>
#include <optional>

namespace platform::desktop {

namespace {

using AlertRef = std::weak_ptr<UIViewController>;

struct ButtonTap {
  AlertRef alert;
  size_t index;
};

UIAlertController* lockAlert(const AlertRef& ref, std::shared_ptr<UIViewController>& keep) {
  keep = ref.lock();
  return dynamic_cast<UIAlertController*>(keep.get());
}

void onButtonClicked(GtkButton*, gpointer data) {
  const auto* tap = static_cast<ButtonTap*>(data);
  std::shared_ptr<UIViewController> keep;
  if (UIAlertController* alert = lockAlert(tap->alert, keep))
    alert->tapActionAtIndex(tap->index);
}

std::optional<size_t> cancelActionIndex(const UIAlertController& alert) {
  const auto& actions = alert.actions();
  for (size_t i = 0; i < actions.size(); ++i) {
    if (actions[i]->style() == UIAlertAction::Style::cancel)
      return i;
  }
  return std::nullopt;
}

gboolean onCloseRequest(GtkWindow*, gpointer data) {
  std::shared_ptr<UIViewController> keep;
  if (UIAlertController* alert = lockAlert(*static_cast<AlertRef*>(data), keep)) {
    if (const auto index = cancelActionIndex(*alert))
      alert->tapActionAtIndex(*index);
  }
  // The panel goes when the alert is dismissed, not before.
  return TRUE;
}

GtkWidget* wrappingLabel(const std::string& text, const char* cssClass) {
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 40);
  gtk_widget_add_css_class(label, cssClass);
  return label;
}

}  // namespace

GtkWindow* AlertWindow::create(UIAlertController& alert) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new());
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_decorated(window, FALSE);
  // As wide as the phone's alerts; a long text makes it taller, not wider.
  gtk_window_set_default_size(window, 270, -1);
  if (alert.title())
    gtk_window_set_title(window, alert.title()->c_str());

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_widget_add_css_class(column, "intranet-alert");
  if (alert.title()) {
    gtk_box_append(GTK_BOX(column), wrappingLabel(*alert.title(), "intranet-alert-title"));
  }
  if (alert.message()) {
    gtk_box_append(GTK_BOX(column), wrappingLabel(*alert.message(), "intranet-alert-message"));
  }

  // Two actions sit side by side, more stack up, as on the phone.
  const auto& actions = alert.actions();
  GtkWidget* buttons =
      gtk_box_new(actions.size() <= 2 ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, 6);
  gtk_box_set_homogeneous(GTK_BOX(buttons), TRUE);
  const AlertRef ref = alert.weak_from_this();
  for (size_t i = 0; i < actions.size(); ++i) {
    GtkWidget* button = gtk_button_new_with_label(actions[i]->title().c_str());
    if (actions[i]->style() == UIAlertAction::Style::destructive) {
      gtk_widget_add_css_class(button, "destructive-action");
    }
    g_signal_connect_data(
        button, "clicked", G_CALLBACK(onButtonClicked), new ButtonTap{ref, i},
        [](gpointer data, GClosure*) { delete static_cast<ButtonTap*>(data); }, GConnectFlags(0));
    gtk_box_append(GTK_BOX(buttons), button);
  }
  gtk_box_append(GTK_BOX(column), buttons);
  gtk_window_set_child(window, column);

  g_signal_connect_data(
      window, "close-request", G_CALLBACK(onCloseRequest), new AlertRef(ref),
      [](gpointer data, GClosure*) { delete static_cast<AlertRef*>(data); }, GConnectFlags(0));
  return window;
}

}  // namespace platform::desktop
