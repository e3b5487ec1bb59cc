/*
 * Helpers that capture and judge the app's window in tests. drawWindow snapshots the window's
 * widget tree and renders it through the window's own renderer into a texture the caller owns.
 * countPixels downloads that texture and tallies the pixels inside one widget's bounds, and
 * looksDrawn decides from the tally whether the area holds a drawn page. artifactsFolder gives the
 * place where pictures are saved.
 */
#include "Screenshots.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace app_e2e {

GdkTexture* drawWindow(GtkWindow* window) {
  GtkWidget* widget = GTK_WIDGET(window);
  const int width = gtk_widget_get_width(widget);
  const int height = gtk_widget_get_height(widget);
  GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(window));
  // A window not yet allocated has a zero size, and one not yet realized has no renderer; either
  // gives null.
  if (width <= 0 || height <= 0 || renderer == nullptr)
    return nullptr;
  GdkPaintable* paintable = gtk_widget_paintable_new(widget);
  GtkSnapshot* snapshot = gtk_snapshot_new();
  gdk_paintable_snapshot(paintable, snapshot, width, height);
  g_object_unref(paintable);
  GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
  // An empty snapshot yields no node.
  if (node == nullptr)
    return nullptr;
  // The area starts at the window's origin, so the texture is exactly width by height pixels.
  const graphene_rect_t area =
      GRAPHENE_RECT_INIT(0, 0, static_cast<float>(width), static_cast<float>(height));
  GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &area);
  gsk_render_node_unref(node);
  return texture;
}

PixelCount countPixels(GdkTexture* texture, GtkWidget* widget, GtkWindow* window) {
  PixelCount count;
  graphene_rect_t bounds;
  if (texture == nullptr || !gtk_widget_compute_bounds(widget, GTK_WIDGET(window), &bounds))
    return count;
  const int width = gdk_texture_get_width(texture);
  const int height = gdk_texture_get_height(texture);
  // The default memory format: one native-endian 0xAARRGGBB word per pixel.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  gdk_texture_download(texture, reinterpret_cast<guchar*>(pixels.data()),
                       static_cast<gsize>(width) * sizeof(uint32_t));

  // Bounds are relative to the window and truncated to whole pixels, then clamped to the texture:
  // a widget at x = -5 and 100 wide covers columns 0 to 94.
  const int left = std::max(0, static_cast<int>(bounds.origin.x));
  const int top = std::max(0, static_cast<int>(bounds.origin.y));
  const int right = std::min(width, static_cast<int>(bounds.origin.x + bounds.size.width));
  const int bottom = std::min(height, static_cast<int>(bounds.origin.y + bounds.size.height));
  std::unordered_set<uint32_t> colours;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
      ++count.pixels;
      colours.insert(pixel);
      // The mask drops alpha, so a pixel counts as white whenever its three colour bytes are all
      // 0xff.
      if ((pixel & 0x00ffffffu) != 0x00ffffffu)
        ++count.nonWhitePixels;
    }
  }
  count.distinctColours = colours.size();
  return count;
}

bool looksDrawn(const PixelCount& count) {
  // A page with text has many shades from its anti-aliased glyphs; the demo site's background
  // is not white, so most of a drawn page is not white either.
  return count.pixels > 0 && count.distinctColours >= 16 &&
         count.nonWhitePixels * 10 >= count.pixels;
}

std::filesystem::path artifactsFolder() {
  std::filesystem::path folder = APP_E2E_ARTIFACTS_DIR;
  // Succeeds without change when the folder already exists.
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace app_e2e
