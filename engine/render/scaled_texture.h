#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/row_spans.h"

namespace engine {

// A picture resampled to the size it is drawn at, kept premultiplied so that drawing it is one
// multiply per channel, with each row's run of pixels that are not fully clear so that the
// clear margins around a logo or an icon are never visited.
struct ScaledTexture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // premultiplied, rows from the top
  RowSpans visible;                // per row, from the first to the last pixel not clear

  // Straight-alpha RGBA8 pixels resampled bilinearly (with a box pre-filter when shrinking a
  // lot) to to_width x to_height; empty for bad sizes or no pixels.
  static ScaledTexture resample(const std::uint8_t* rgba, int width, int height, int to_width,
                                int to_height);
};

}  // namespace engine
