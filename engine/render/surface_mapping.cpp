/*
 * Fits the canvas onto a surface with one uniform scale and a centring offset, which the per-item
 * size and clip queries then read.
 */
#include "engine/render/surface_mapping.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

SurfaceMapping SurfaceMapping::for_surface(int width, int height) {
  SurfaceMapping m;
  m.width = width;
  m.height = height;
  m.scale = Canvas::scale_factor_for_screen(width, height);
  // The canvas is centred when the surface and the screen disagree on shape.
  const Vec2 canvas = Canvas::size();
  // Each side gets half the leftover: a surface 100 pixels wider than the scaled canvas gives an x
  // offset of 50.
  m.offset = {(static_cast<float>(width) - canvas.x * m.scale) * 0.5f,
              (static_cast<float>(height) - canvas.y * m.scale) * 0.5f};
  return m;
}

float SurfaceMapping::unit(const UiDrawItem& item) const {
  return scale * std::min(std::fabs(item.scale.x), std::fabs(item.scale.y));
}

// Cutting to the surface keeps a mask that reaches past its edges from yielding pixels outside it.
PixelRect SurfaceMapping::clip_of(const UiDrawItem& item) const {
  const PixelRect all{0, 0, width, height};
  if (!item.clipped) return all;
  const Box c = box(item.clip);
  return PixelRect{static_cast<int>(std::lround(c.x0)), static_cast<int>(std::lround(c.y0)),
                   static_cast<int>(std::lround(c.x1)), static_cast<int>(std::lround(c.y1))}
      .intersect(all);
}

}  // namespace engine
