#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// 8-bit coverage (a rendered line of text), rows from the top.
struct CoverageMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

// RGBA8 pixels with straight alpha, rows from the top (a texture resampled to its drawn size).
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace engine
