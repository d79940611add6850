#pragma once

#include "engine/core/vec2.h"

namespace engine {

// The surface scaled uniformly into a window and centred, with bars on the spare sides.
struct Letterbox {
  float scale = 1;
  float offset_x = 0;  // window pixels from the left to the surface's left edge
  float offset_y = 0;  // window pixels from the top to the surface's top edge
  int surface_width = 0;
  int surface_height = 0;

  static Letterbox fit(int window_width, int window_height, int surface_width, int surface_height);
  // A window point (origin top-left) as surface pixels with the origin at the bottom-left,
  // clamped to the surface so that a drag past the bars still ends on its edge.
  Vec2 window_to_surface(float x, float y) const;
  bool contains(float x, float y) const;
};

}  // namespace engine
