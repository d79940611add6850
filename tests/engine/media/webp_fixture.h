#pragma once

#include <cstdint>
#include <vector>

namespace media_test {

struct Rgba {
  std::uint8_t r, g, b, a;
};

struct SolidFrame {
  Rgba colour;
  int duration_ms;
  // Seeded per-pixel noise over the colour: makes the compressed frame large enough to damage
  // its data without touching its headers.
  bool noisy = false;
};

// A lossless animated WebP whose frames are each one solid colour, so a decoded frame tells
// which frame it is. `loop_count` 0 loops forever.
std::vector<std::uint8_t> animated_webp(int width, int height,
                                        const std::vector<SolidFrame>& frames, int loop_count = 0);

// A lossless still WebP of one colour.
std::vector<std::uint8_t> still_webp(int width, int height, Rgba colour);

}  // namespace media_test
