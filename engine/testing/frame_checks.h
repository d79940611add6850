#pragma once

#include <cstdint>

#include "engine/render/pixel_view.h"

namespace engine::testing {

// Pixels inside `area` whose colour differs from `reference` by more than `tolerance` on any
// channel.
int count_pixels_unlike(const PixelView& view, PixelRect area, Rgba8 reference, int tolerance = 8);
// Whether every pixel of the view has the same colour (a blank frame).
bool is_blank(const PixelView& view);
// The most common colour inside `area` (the background a label sits on).
Rgba8 dominant_color(const PixelView& view, PixelRect area);

}  // namespace engine::testing
