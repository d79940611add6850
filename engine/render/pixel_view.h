#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// An integer rectangle of pixels, rows counted from the top: [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelRect intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// RGBA8 pixels in memory order R, G, B, A, rows from the top. Not owning.
struct PixelView {
  std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes per row

  std::uint8_t* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * pitch; }
  PixelRect bounds() const { return {0, 0, width, height}; }
};

// A colour as 8-bit channels, alpha straight (not premultiplied).
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

}  // namespace engine
