#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/platform/rect.h"
#include "engine/render/font_cache.h"
#include "engine/render/pixel_view.h"

namespace engine {

struct RendererOptions {
  int width = 1080;  // surface size in pixels; the screen's size in a run
  int height = 1920;
  std::string regular_font = FontCache::kRegularPath;
  std::string bold_font = FontCache::kBoldPath;
  Color clear_color = Color::black();
  // Fold full-surface fills into the background, skip pixels that a later opaque fill paints
  // over, and dim the colours under a backdrop instead of blending it over the surface. The
  // frame looks the same either way (within a level or two of rounding); off draws every item
  // in full, to check that.
  bool shortcuts = true;
};

// Draws every live scene's canvases into an RGBA pixel surface (an SDL software surface, so
// no display or video device is needed): canvases by sorting order, each tree in hierarchy
// order. A frame is drawn on demand; the window shows it and tests read it or save it as PNG.
// While it lives its fonts are the installed TextMetrics, so layout measures real text.
class UiRenderer {
 public:
  explicit UiRenderer(RendererOptions options = {});
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool ok() const;        // the surface exists
  bool fonts_ok() const;  // both font files there, none failed to open
  int width() const;
  int height() const;
  // A size that is not positive is refused with a warning.
  void resize(int width, int height);

  void draw_frame();
  std::uint64_t frames_drawn() const;

  PixelView pixels() const;
  Rgba8 pixel(int x, int y_from_top) const;
  bool save_png(const std::filesystem::path& path) const;

  // Where the canvas lands: pixels per canvas unit and the canvas origin on the surface.
  float scale() const;
  // A canvas rectangle (origin bottom-left) as surface pixels (rows from the top).
  PixelRect to_pixels(const Rect& canvas_rect) const;

  FontCache& fonts();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
