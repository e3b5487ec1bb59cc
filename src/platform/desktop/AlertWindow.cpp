#include "platform/desktop/AlertWindow.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::desktop {

namespace {

using AlertRef = std::weak_ptr<UIViewController>;

// The panel's text wraps at about this many characters, as narrow as the phone's alerts.
constexpr int kLineCharacters = 40;
// A message taller than this, in pixels, scrolls: with the title and the buttons the panel
// still fits a small screen.
constexpr int kMaxMessageHeight = 320;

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

// The start of the text, at most the limit in characters, with an ellipsis where it was cut.
// The cut falls before the first byte of a character, so the start is as well-formed UTF-8 as
// the whole text.
std::string shownText(const std::string& text, size_t limit) {
  size_t characters = 0;
  size_t cut = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      continue;
    if (characters + 1 == limit)
      cut = i;
    if (characters == limit)
      return text.substr(0, cut) + "…";
    ++characters;
  }
  return text;
}

GtkWidget* wrappingLabel(const std::string& text, const char* cssClass) {
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_wrap(GTK_LABEL(label), TRUE);
  // A word longer than a line (an address, a token) is broken between characters rather than
  // making the panel as wide as the word.
  gtk_label_set_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
  gtk_label_set_max_width_chars(GTK_LABEL(label), kLineCharacters);
  gtk_widget_add_css_class(label, cssClass);
  return label;
}

// A message of many lines scrolls, so that the panel and its buttons stay on the screen.
GtkWidget* scrolling(GtkWidget* child) {
  GtkScrolledWindow* scroller = GTK_SCROLLED_WINDOW(gtk_scrolled_window_new());
  gtk_scrolled_window_set_policy(scroller, GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_propagate_natural_width(scroller, TRUE);
  gtk_scrolled_window_set_propagate_natural_height(scroller, TRUE);
  gtk_scrolled_window_set_max_content_height(scroller, kMaxMessageHeight);
  gtk_scrolled_window_set_child(scroller, child);
  return GTK_WIDGET(scroller);
}

}  // namespace

GtkWindow* AlertWindow::create(UIAlertController& alert) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new());
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_decorated(window, FALSE);
  // As wide as the phone's alerts; a long text makes it taller, not wider.
  gtk_window_set_default_size(window, 270, -1);
  const auto title = alert.title()
                         ? std::optional(shownText(*alert.title(), kMaxShownTitleCharacters))
                         : std::nullopt;
  if (title)
    gtk_window_set_title(window, title->c_str());

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_widget_add_css_class(column, "intranet-alert");
  if (title)
    gtk_box_append(GTK_BOX(column), wrappingLabel(*title, "intranet-alert-title"));
  if (alert.message()) {
    gtk_box_append(GTK_BOX(column),
                   scrolling(wrappingLabel(shownText(*alert.message(), kMaxShownMessageCharacters),
                                           "intranet-alert-message")));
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
