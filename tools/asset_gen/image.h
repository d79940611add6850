#pragma once

#include <cstdint>
#include <vector>

#include "tools/asset_gen/mask.h"
#include "tools/asset_gen/paint.h"

namespace asset_gen {

enum class Blend {
  Over,   // the usual painter's stacking
  Erase,  // punches the shape out of what is there (knocked-out glyph details)
};

// A premultiplied RGBA surface in floating point, so that many layers of translucent shapes
// blend without banding before the one final rounding to 8 bits.
class Image {
 public:
  Image() = default;
  Image(int width, int height);

  int width() const { return w_; }
  int height() const { return h_; }
  float* pixel(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
  const float* pixel(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

  // Paints `paint` through `coverage` (times the optional full-surface `clip`).
  void composite(const Mask& coverage, const Paint& paint, Blend blend, const Mask* clip);
  // Stacks another surface of the same size (or placed at dx, dy) on top of this one.
  void draw_image(const Image& top, int dx = 0, int dy = 0, float opacity = 1.0f);
  Mask alpha_mask() const;

  // Straight 8-bit RGBA rows, the form PNG and WebP encoders take.
  std::vector<std::uint8_t> to_rgba8() const;

 private:
  int w_ = 0;
  int h_ = 0;
  std::vector<float> px_;
};

}  // namespace asset_gen
