#pragma once

#include "engine/render/pixel_view.h"
#include "engine/ui/graphic.h"

namespace engine {

class FontCache;

// What a self-drawn graphic gets from the renderer: the surface, the pixels it may touch, its
// rectangle in surface pixels (not rounded) and the alpha of the groups above it.
struct PaintContext {
  PixelView view;
  PixelRect clip;
  float x0, y0, x1, y1;
  float alpha;
  FontCache& fonts;
};

// A graphic that draws its own pixels in its turn of the canvas order (a view of 3D pieces
// over the camera picture). It catches no touches unless asked to.
class PaintedGraphic : public Graphic {
 public:
  PaintedGraphic() { catches_touches = false; }
  virtual void paint(const PaintContext& context) const = 0;
};

}  // namespace engine
