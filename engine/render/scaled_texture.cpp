#include "engine/render/scaled_texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Straight alpha is resampled as the picture was authored (colours of clear pixels included),
// so the drawn result does not depend on how it is stored afterwards.
void resample_straight(const std::uint8_t* rgba, int w, int h, int tw, int th, std::uint8_t* out) {
  const float sx = static_cast<float>(w) / tw, sy = static_cast<float>(h) / th;
  // Shrinking by more than two averages a box of source pixels, so detail does not shimmer.
  const int bx = std::max(1, static_cast<int>(sx)), by = std::max(1, static_cast<int>(sy));
  auto px = [&](int x, int y, int c) -> float {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c];
  };
  if (bx > 2 || by > 2) {
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x) {
        std::uint8_t* d = out + (static_cast<std::size_t>(y) * tw + x) * 4;
        const int x0 = static_cast<int>(x * sx), y0 = static_cast<int>(y * sy);
        float acc[4] = {0, 0, 0, 0};
        for (int yy = 0; yy < by; ++yy)
          for (int xx = 0; xx < bx; ++xx)
            for (int c = 0; c < 4; ++c) acc[c] += px(x0 + xx, y0 + yy, c);
        for (int c = 0; c < 4; ++c)
          d[c] = static_cast<std::uint8_t>(acc[c] / static_cast<float>(bx * by) + 0.5f);
      }
    }
    return;
  }
  // Bilinear: the source columns and weights of each target column are the same on every row,
  // so they are worked out once (a camera picture is enlarged this way on every new frame).
  struct Tap {
    std::size_t i0, i1;  // byte offsets of the two source pixels, borders clamped
    float t;
  };
  auto taps = [](int n, float scale, int size, std::size_t stride) {
    std::vector<Tap> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const float f = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
      const int k = static_cast<int>(std::floor(f));
      out[static_cast<std::size_t>(i)] = {
          static_cast<std::size_t>(std::clamp(k, 0, size - 1)) * stride,
          static_cast<std::size_t>(std::clamp(k + 1, 0, size - 1)) * stride,
          f - static_cast<float>(k)};
    }
    return out;
  };
  const std::vector<Tap> cols = taps(tw, sx, w, 4);
  const std::vector<Tap> rows = taps(th, sy, h, static_cast<std::size_t>(w) * 4);
  for (int y = 0; y < th; ++y) {
    const Tap& r = rows[static_cast<std::size_t>(y)];
    const std::uint8_t* top = rgba + r.i0;
    const std::uint8_t* bottom = rgba + r.i1;
    std::uint8_t* d = out + static_cast<std::size_t>(y) * tw * 4;
    for (int x = 0; x < tw; ++x, d += 4) {
      const Tap& c = cols[static_cast<std::size_t>(x)];
      const float tx = c.t, ty = r.t;
      for (std::size_t k = 0; k < 4; ++k) {
        const float v = (static_cast<float>(top[c.i0 + k]) * (1 - tx) +
                         static_cast<float>(top[c.i1 + k]) * tx) *
                            (1 - ty) +
                        (static_cast<float>(bottom[c.i0 + k]) * (1 - tx) +
                         static_cast<float>(bottom[c.i1 + k]) * tx) *
                            ty;
        d[k] = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
      }
    }
  }
}

}  // namespace

ScaledTexture ScaledTexture::resample(const std::uint8_t* rgba, int w, int h, int tw, int th) {
  ScaledTexture out;
  if (!rgba || w <= 0 || h <= 0 || tw <= 0 || th <= 0) return out;
  out.width = tw;
  out.height = th;
  out.rgba.assign(static_cast<std::size_t>(tw) * th * 4, 0);
  resample_straight(rgba, w, h, tw, th, out.rgba.data());
  out.visible.rows.assign(static_cast<std::size_t>(th), {});
  for (int y = 0; y < th; ++y) {
    std::uint8_t* row = out.rgba.data() + static_cast<std::size_t>(y) * tw * 4;
    RowSpans::Span& span = out.visible.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < tw; ++x) {
      std::uint8_t* p = row + x * 4;
      const unsigned a = p[3];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * a + 127) / 255);
      if (a == 0) continue;
      if (span.empty()) span.x0 = x;
      span.x1 = x + 1;
    }
  }
  return out;
}

}  // namespace engine
