// Activity indicators that show only for work that goes on.

#include <gtest/gtest.h>

#include <chrono>

#include "DesktopTestSupport.h"
#include "platform/desktop/BusyIndicator.h"
#include "platform/desktop/GtkStartup.h"

namespace {

using namespace platform::desktop;
using std::chrono::steady_clock;

// Runs the main loop for a while.
void runFor(std::chrono::milliseconds time) {
  bool over = false;
  g_timeout_add_once(
      static_cast<guint>(time.count()), [](gpointer data) { *static_cast<bool*>(data) = true; },
      &over);
  desktop_testing::waitFor([&] { return over; });
}

bool shows(GtkWidget* spinner) {
  return gtk_widget_get_visible(spinner) && gtk_spinner_get_spinning(GTK_SPINNER(spinner));
}

TEST(BusyIndicatorTest, ShowsOnlyForWorkThatLastsAndHidesAtOnce) {
  GtkStartup::ensureInitialized();
  GtkWidget* spinner = GTK_WIDGET(g_object_ref_sink(gtk_spinner_new()));
  gtk_widget_set_visible(spinner, FALSE);

  // Over before the delay: never shown.
  BusyIndicator::setBusy(spinner, spinner, true);
  BusyIndicator::setBusy(spinner, spinner, false);
  runFor(2 * BusyIndicator::kShowDelay);
  EXPECT_FALSE(gtk_widget_get_visible(spinner));

  // Work that goes on: shown once the delay is over, and it stays while the work does.
  const auto start = steady_clock::now();
  BusyIndicator::setBusy(spinner, spinner, true);
  EXPECT_FALSE(gtk_widget_get_visible(spinner));
  ASSERT_TRUE(desktop_testing::waitFor([&] { return shows(spinner); }));
  EXPECT_GE(steady_clock::now() - start, BusyIndicator::kShowDelay);
  BusyIndicator::setBusy(spinner, spinner, true);
  EXPECT_TRUE(shows(spinner));

  BusyIndicator::setBusy(spinner, spinner, false);
  EXPECT_FALSE(gtk_widget_get_visible(spinner));
  EXPECT_FALSE(gtk_spinner_get_spinning(GTK_SPINNER(spinner)));

  // A widget that goes while its indicator waits takes the wait with it.
  BusyIndicator::setBusy(spinner, spinner, true);
  g_object_unref(spinner);
  runFor(2 * BusyIndicator::kShowDelay);
}

TEST(BusyIndicatorTest, ASpinningSpinnerDrawsTheWindowOnlyAtItsSteps) {
  GtkStartup::ensureInitialized();
  GtkWidget* window = gtk_window_new();
  GtkWidget* spinner = gtk_spinner_new();
  gtk_window_set_child(GTK_WINDOW(window), spinner);
  gtk_window_present(GTK_WINDOW(window));
  ASSERT_TRUE(desktop_testing::waitFor([&] { return gtk_widget_get_mapped(spinner); }));
  int frames = 0;
  GdkFrameClock* clock = gtk_widget_get_frame_clock(window);
  const gulong counting = g_signal_connect_swapped(
      clock, "after-paint", G_CALLBACK(+[](int* count) { ++*count; }), &frames);

  // A second of turning: eight steps, not a frame at every refresh of the screen.
  BusyIndicator::setSpinning(spinner, true);
  EXPECT_TRUE(gtk_spinner_get_spinning(GTK_SPINNER(spinner)));
  runFor(std::chrono::seconds(1));
  EXPECT_GE(frames, 4);
  EXPECT_LE(frames, 16);

  // Stopped, it draws nothing more.
  BusyIndicator::setSpinning(spinner, false);
  EXPECT_FALSE(gtk_spinner_get_spinning(GTK_SPINNER(spinner)));
  runFor(std::chrono::milliseconds(100));
  frames = 0;
  runFor(std::chrono::milliseconds(500));
  EXPECT_EQ(frames, 0);

  // A spinner that goes while it turns takes its steps with it.
  BusyIndicator::setSpinning(spinner, true);
  g_signal_handler_disconnect(clock, counting);
  gtk_window_destroy(GTK_WINDOW(window));
  runFor(std::chrono::milliseconds(300));
}

}  // namespace
