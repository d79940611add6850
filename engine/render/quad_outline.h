#pragma once

#include <array>

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/render/pixel_view.h"

namespace engine {

// The border of a convex quadrilateral (surface pixels, corners in order around it), `width`
// pixels wide inside its edges, with mitred corners. Edges are anti-aliased by each pixel's
// distance to them, so a turned or tipped poster's outline stays smooth. A quadrilateral that
// is seen edge-on or folded over itself draws nothing. Nothing is drawn outside `clip`.
void draw_quad_outline(PixelView view, const PixelRect& clip, const std::array<Vec2, 4>& corners,
                       float width, Color color, float alpha);

}  // namespace engine
