#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// How far two RGBA8 pictures of one size are apart, channel by channel: renderer changes that
// must not change what is drawn are checked with it (frames before and after, or a frame drawn
// two ways).
struct ImageDifference {
  int max_level = 0;                 // the largest difference in one channel, 0..255
  std::size_t pixels_differing = 0;  // pixels with any channel apart
  int worst_x = -1;                  // where max_level was first seen; -1 when identical
  int worst_y = -1;

  // Rows from the top, `pitch` bytes apart.
  static ImageDifference between(const std::uint8_t* a, int a_pitch, const std::uint8_t* b,
                                 int b_pitch, int width, int height);
};

}  // namespace engine
