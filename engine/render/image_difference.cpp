/*
 * Measures each pixel by the largest of its four channel differences, then gathers how many pixels
 * differ, the peak and where the peak lies.
 */
#include "engine/render/image_difference.h"

#include <cstdlib>

namespace engine {

ImageDifference ImageDifference::between(const std::uint8_t* a, int a_pitch, const std::uint8_t* b,
                                         int b_pitch, int width, int height) {
  ImageDifference d;
  if (!a || !b) return d;
  for (int y = 0; y < height; ++y) {
    // The row number is widened before the multiplication, so the offset into a large picture is
    // not computed in int.
    const std::uint8_t* ra = a + static_cast<std::ptrdiff_t>(y) * a_pitch;
    const std::uint8_t* rb = b + static_cast<std::ptrdiff_t>(y) * b_pitch;
    for (int x = 0; x < width; ++x) {
      int worst = 0;
      for (int c = 0; c < 4; ++c) {
        const int diff = std::abs(ra[x * 4 + c] - rb[x * 4 + c]);
        if (diff > worst) worst = diff;
      }
      if (worst == 0) continue;
      ++d.pixels_differing;
      if (worst > d.max_level) {
        d.max_level = worst;
        d.worst_x = x;
        d.worst_y = y;
      }
    }
  }
  return d;
}

}  // namespace engine
