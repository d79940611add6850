/*
 * Holds and blends premultiplied float pixels. Shapes arrive through composite and whole surfaces
 * through draw_image; to_rgba8 divides the alpha back out at the end.
 */
#include "tools/asset_gen/image.h"

#include <algorithm>
#include <cmath>

namespace asset_gen {

// Negative sizes become 0, and new surfaces start fully transparent.
Image::Image(int width, int height)
    : w_(std::max(width, 0)),
      h_(std::max(height, 0)),
      px_(static_cast<size_t>(w_) * h_ * 4, 0.0f) {}

void Image::composite(const Mask& m, const Paint& paint, Blend blend, const Mask* clip) {
  // Limits the loops to the overlap of mask and surface, so a mask may hang over any edge.
  const int x0 = std::max(0, m.x), y0 = std::max(0, m.y);
  const int x1 = std::min(w_, m.x + m.w), y1 = std::min(h_, m.y + m.h);
  float src[4];
  if (paint.is_solid()) paint.sample(0, 0, src);
  for (int y = y0; y < y1; ++y) {
    const float* cov = &m.a[static_cast<size_t>(y - m.y) * m.w];
    // The clip is indexed by surface coordinates, ignoring its own x and y, so it must start at
    // (0, 0) and cover the surface.
    const float* cl = clip ? &clip->a[static_cast<size_t>(y) * clip->w] : nullptr;
    float* dst = pixel(0, y);
    for (int x = x0; x < x1; ++x) {
      float c = cov[x - m.x];
      if (cl) c *= cl[x];
      if (c <= 0.0f) continue;
      float* d = dst + static_cast<size_t>(x) * 4;
      if (blend == Blend::Erase) {
        if (!paint.is_solid()) paint.sample(x + 0.5f, y + 0.5f, src);
        // Scales colour and alpha together to stay premultiplied: coverage 0.5 with opaque paint
        // keeps half of each.
        const float keep = 1.0f - c * src[3];
        for (int k = 0; k < 4; ++k) d[k] *= keep;
        continue;
      }
      if (!paint.is_solid()) paint.sample(x + 0.5f, y + 0.5f, src);
      const float inv = 1.0f - src[3] * c;
      // The paint's colour is not multiplied by its alpha here, so sample must deliver it
      // premultiplied. Alpha 0.5 at coverage 0.5 adds 0.25 and keeps 0.75 of what was there.
      for (int k = 0; k < 4; ++k) d[k] = src[k] * c + d[k] * inv;
    }
  }
}

void Image::draw_image(const Image& top, int dx, int dy, float opacity) {
  for (int y = 0; y < top.h_; ++y) {
    const int ty = y + dy;
    if (ty < 0 || ty >= h_) continue;
    for (int x = 0; x < top.w_; ++x) {
      const int tx = x + dx;
      if (tx < 0 || tx >= w_) continue;
      const float* s = top.pixel(x, y);
      if (s[3] <= 0.0f) continue;
      float* d = pixel(tx, ty);
      const float inv = 1.0f - s[3] * opacity;
      for (int k = 0; k < 4; ++k) d[k] = s[k] * opacity + d[k] * inv;
    }
  }
}

Mask Image::alpha_mask() const {
  Mask m(0, 0, w_, h_);
  for (size_t i = 0; i < m.a.size(); ++i) m.a[i] = px_[i * 4 + 3];
  return m;
}

std::vector<std::uint8_t> Image::to_rgba8() const {
  std::vector<std::uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
  const auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i) {
    const float* p = &px_[i * 4];
    const float a = std::clamp(p[3], 0.0f, 1.0f);
    const std::uint8_t a8 = byte(a);
    // Also keeps the division below away from zero alpha; the skipped bytes stay 0 from the
    // vector's construction.
    if (a8 == 0) continue;  // fully transparent pixels carry no colour, which compresses best
    // Undoes the premultiplication: 0.25 at alpha 0.5 becomes 0.5, stored as 128.
    for (int k = 0; k < 3; ++k) out[i * 4 + k] = byte(p[k] / a);
    out[i * 4 + 3] = a8;
  }
  return out;
}

}  // namespace asset_gen
