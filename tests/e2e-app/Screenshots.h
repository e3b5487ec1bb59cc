#pragma once

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <filesystem>

namespace app_e2e {

// What a picture's area holds, to tell a drawn page from a blank one.
struct PixelCount {
  size_t pixels = 0;
  size_t distinctColours = 0;
  size_t nonWhitePixels = 0;
};

// The window as GTK draws it now, title bar and all; null when it cannot be drawn.
GdkTexture* drawWindow(GtkWindow* window);
// The colours in the texture's area where the widget is (of the window that was drawn).
PixelCount countPixels(GdkTexture* texture, GtkWidget* widget, GtkWindow* window);
// Whether the counted area looks like a drawn page rather than an empty one.
bool looksDrawn(const PixelCount& count);

// The folder for the pictures the tests save; made when missing.
std::filesystem::path artifactsFolder();

}  // namespace app_e2e
