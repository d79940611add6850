/*
 * Computes how a surface fits centred in a window and maps window points back onto it.
 */
#include "engine/desktop/letterbox.h"

#include <algorithm>

namespace engine {

Letterbox Letterbox::fit(int ww, int wh, int sw, int sh) {
  Letterbox l;
  l.surface_width = std::max(sw, 1);
  l.surface_height = std::max(sh, 1);
  // An empty window keeps scale 1, so later divisions by scale stay valid.
  if (ww <= 0 || wh <= 0) return l;
  // The tighter axis decides: a 400 by 800 surface in a 1000 by 800 window gets scale 1 and
  // offset_x 300.
  l.scale =
      std::min(static_cast<float>(ww) / l.surface_width, static_cast<float>(wh) / l.surface_height);
  l.offset_x = (static_cast<float>(ww) - l.surface_width * l.scale) * 0.5f;
  l.offset_y = (static_cast<float>(wh) - l.surface_height * l.scale) * 0.5f;
  return l;
}

Vec2 Letterbox::window_to_surface(float x, float y) const {
  const float sx = std::clamp((x - offset_x) / scale, 0.0f, static_cast<float>(surface_width));
  const float sy = std::clamp((y - offset_y) / scale, 0.0f, static_cast<float>(surface_height));
  // Flips y to count upwards.
  return {sx, static_cast<float>(surface_height) - sy};
}

bool Letterbox::contains(float x, float y) const {
  return x >= offset_x && y >= offset_y && x < offset_x + surface_width * scale &&
         y < offset_y + surface_height * scale;
}

}  // namespace engine
