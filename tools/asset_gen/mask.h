#pragma once

#include <cstddef>
#include <vector>

namespace asset_gen {

// A coverage (alpha) buffer placed at (x, y) on some larger surface.
struct Mask {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  std::vector<float> a;

  Mask() = default;
  Mask(int x0, int y0, int width, int height)
      : x(x0), y(y0), w(width), h(height), a(static_cast<std::size_t>(width) * height, 0.0f) {}

  bool empty() const { return w <= 0 || h <= 0; }
  float at(int px, int py) const { return a[static_cast<std::size_t>(py) * w + px]; }
  float& at(int px, int py) { return a[static_cast<std::size_t>(py) * w + px]; }
  // Bilinear sample in the mask's own pixel coordinates; zero outside.
  float sample(float fx, float fy) const;
};

// Grows the mask by `pad` on every side (keeping its placement) so that blurs and outlines
// have room to spread.
Mask padded(const Mask& m, int pad);
// Three box passes approximate a Gaussian of about this radius, in time independent of it.
void blur(Mask& m, float radius);
// A rounded, anti-aliased growth of the shape by `radius` pixels, from an exact Euclidean
// distance transform: the die-cut border of stickers and the outline of captions.
Mask dilated(const Mask& m, float radius);

}  // namespace asset_gen
