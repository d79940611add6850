#pragma once

#include "engine/core/vec2.h"
#include "engine/platform/rect.h"
#include "engine/render/pixel_view.h"
#include "engine/ui/ui_tree.h"

namespace engine {

// Where the canvas lands on a pixel surface: canvas units (origin bottom-left) to surface
// pixels (rows from the top), the canvas scaled to fit and centred.
struct SurfaceMapping {
  // A rectangle in surface pixels, not rounded.
  struct Box {
    float x0, y0, x1, y1;
  };

  int width = 0;
  int height = 0;
  float scale = 1;  // pixels per canvas unit
  Vec2 offset{};    // the canvas origin's distance from the surface's bottom-left corner

  static SurfaceMapping for_surface(int width, int height);

  Box box(const Rect& r) const {
    const float x0 = offset.x + r.x * scale;
    const float y0 = static_cast<float>(height) - (offset.y + (r.y + r.height) * scale);
    return {x0, y0, x0 + r.width * scale, y0 + r.height * scale};
  }
  // Pixels per local unit of a drawn item (its own scale applied), for radii and widths.
  float unit(const UiDrawItem& item) const;
  // The pixels a drawn item may touch: its mask's clip, or the whole surface.
  PixelRect clip_of(const UiDrawItem& item) const;
};

}  // namespace engine
