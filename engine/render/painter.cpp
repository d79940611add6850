#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/round_rect_raster.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

inline unsigned div255(unsigned x) {
  return (x + 1 + (x >> 8)) >> 8;
}

inline unsigned alpha8(float alpha, unsigned a) {
  const float v = std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(a);
  return static_cast<unsigned>(v + 0.5f);
}

inline std::uint32_t pack(Rgba8 c) {
  std::uint32_t v;
  const std::uint8_t bytes[4] = {c.r, c.g, c.b, 255};
  std::memcpy(&v, bytes, 4);
  return v;
}

Rgba8 lerp8(Rgba8 a, Rgba8 b, float t) {
  auto l = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

}  // namespace

void Painter::blend_span(std::uint8_t* p, int n, Rgba8 c, unsigned a) {
  if (a == 0 || n <= 0) return;
  auto* q = reinterpret_cast<std::uint32_t*>(p);
  if (a >= 255) {
    std::fill(q, q + n, pack(c));
    return;
  }
  // A translucent full-screen backdrop goes through here: 16-bit lanes, four pixels a step.
  const std::uint16_t ia = static_cast<std::uint16_t>(255 - a);
  const std::uint16_t cc[4] = {
      static_cast<std::uint16_t>(c.r * a), static_cast<std::uint16_t>(c.g * a),
      static_cast<std::uint16_t>(c.b * a), static_cast<std::uint16_t>(255 * a)};
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i via = _mm_set1_epi16(static_cast<short>(ia));
  const __m128i vc = _mm_setr_epi16(cc[0], cc[1], cc[2], cc[3], cc[0], cc[1], cc[2], cc[3]);
  const __m128i round = _mm_set1_epi16(128);
  for (; i + 4 <= n; i += 4) {
    __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i));
    __m128i lo = _mm_unpacklo_epi8(px, zero);
    __m128i hi = _mm_unpackhi_epi8(px, zero);
    lo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, via), vc), round);
    hi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, via), vc), round);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (std::uint8_t* b = p + i * 4; i < n; ++i, b += 4)
    for (int k = 0; k < 4; ++k) b[k] = static_cast<std::uint8_t>(div255(b[k] * ia + cc[k]));
}

void Painter::blend_span_coverage(std::uint8_t* p, int n, Rgba8 c, unsigned a,
                                  const std::uint8_t* cov) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i full = _mm_set1_epi16(255);
  const __m128i round = _mm_set1_epi16(128);
  const __m128i vc = _mm_setr_epi16(c.r, c.g, c.b, 255, c.r, c.g, c.b, 255);
  auto div255v = [&](__m128i x) {
    x = _mm_add_epi16(x, round);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  // Two pixels per register of 16-bit lanes, each pixel's own weight in its four lanes.
  auto blend2 = [&](__m128i d, __m128i k) {
    const __m128i ik = _mm_sub_epi16(full, k);
    return div255v(_mm_add_epi16(_mm_mullo_epi16(d, ik), _mm_mullo_epi16(vc, k)));
  };
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, cov + i, 8);
    if (word == 0) continue;  // text masks are mostly empty
    const __m128i k8 = div255v(_mm_mullo_epi16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cov + i)), zero), va));
    const __m128i k_lo = _mm_unpacklo_epi16(k8, k8);  // k0 k0 k1 k1 k2 k2 k3 k3
    const __m128i k_hi = _mm_unpackhi_epi16(k8, k8);
    std::uint8_t* b = p + i * 4;
    __m128i px0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    __m128i px1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16));
    __m128i r0 = blend2(_mm_unpacklo_epi8(px0, zero), _mm_unpacklo_epi32(k_lo, k_lo));
    __m128i r1 = blend2(_mm_unpackhi_epi8(px0, zero), _mm_unpackhi_epi32(k_lo, k_lo));
    __m128i r2 = blend2(_mm_unpacklo_epi8(px1, zero), _mm_unpacklo_epi32(k_hi, k_hi));
    __m128i r3 = blend2(_mm_unpackhi_epi8(px1, zero), _mm_unpackhi_epi32(k_hi, k_hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_packus_epi16(r0, r1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + 16), _mm_packus_epi16(r2, r3));
  }
#endif
  for (; i < n; ++i) {
    const unsigned k = div255(a * cov[i]);
    if (k == 0) continue;
    std::uint8_t* b = p + i * 4;
    const unsigned ik = 255 - k;
    b[0] = static_cast<std::uint8_t>(div255(b[0] * ik + c.r * k));
    b[1] = static_cast<std::uint8_t>(div255(b[1] * ik + c.g * k));
    b[2] = static_cast<std::uint8_t>(div255(b[2] * ik + c.b * k));
    b[3] = static_cast<std::uint8_t>(div255(b[3] * ik + 255 * k));
  }
}

void Painter::clear(Rgba8 c) {
  const std::uint32_t v = pack(c);
  for (int y = 0; y < view_.height; ++y) {
    auto* q = reinterpret_cast<std::uint32_t*>(view_.row(y));
    std::fill(q, q + view_.width, v);
  }
}

void Painter::fill_rect(PixelRect r, Rgba8 c, float alpha) {
  r = r.intersect(clip_);
  const unsigned a = alpha8(alpha, c.a);
  if (r.empty() || a == 0) return;
  for (int y = r.y0; y < r.y1; ++y) blend_span(view_.row(y) + r.x0 * 4, r.x1 - r.x0, c, a);
}

void Painter::fill_round_rect(float x0, float y0, float x1, float y1, float radius, float feather,
                              Rgba8 c, float alpha, const PixelRect* hole) {
  const unsigned a = alpha8(alpha, c.a);
  if (a == 0 || x1 <= x0 || y1 <= y0) return;
  RoundRectRaster shape(x0, y0, x1, y1, radius, feather);
  shape.rasterize(clip_, [&](int y, int x, int n, const std::uint8_t* cov) {
    std::uint8_t* p = view_.row(y) + x * 4;
    if (cov) {
      blend_span_coverage(p, n, c, a, cov);
      return;
    }
    if (hole && y >= hole->y0 && y < hole->y1 && hole->x0 < x + n && hole->x1 > x) {
      const int h0 = std::max(hole->x0, x), h1 = std::min(hole->x1, x + n);
      blend_span(p, h0 - x, c, a);
      blend_span(view_.row(y) + h1 * 4, x + n - h1, c, a);
      return;
    }
    blend_span(p, n, c, a);
  });
}

void Painter::outline_round_rect(float x0, float y0, float x1, float y1, float radius, float width,
                                 Rgba8 c, float alpha) {
  const unsigned a = alpha8(alpha, c.a);
  if (a == 0 || width <= 0 || x1 <= x0 || y1 <= y0) return;
  RoundRectRaster outer(x0, y0, x1, y1, radius, 1);
  RoundRectRaster inner(x0 + width, y0 + width, x1 - width, y1 - width,
                        std::max(0.0f, radius - width), 1);
  const bool has_inner = x1 - x0 > 2 * width && y1 - y0 > 2 * width;
  std::vector<std::uint8_t> cov;
  outer.rasterize(clip_, [&](int y, int x, int n, const std::uint8_t* oc) {
    cov.resize(static_cast<std::size_t>(n));
    const float yc = static_cast<float>(y) + 0.5f;
    bool any = false;
    for (int i = 0; i < n; ++i) {
      const unsigned o = oc ? oc[i] : 255;
      const unsigned in = has_inner ? inner.coverage(static_cast<float>(x + i) + 0.5f, yc) : 0;
      cov[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(o > in ? o - in : 0);
      any = any || o > in;
    }
    if (any) blend_span_coverage(view_.row(y) + x * 4, n, c, a, cov.data());
  });
}

void Painter::fill_gradient(float x0, float y0, float x1, float y1, float radius, Rgba8 top,
                            Rgba8 bottom, float alpha) {
  if (x1 <= x0 || y1 <= y0) return;
  const float h = y1 - y0;
  auto row_color = [&](int y) {
    const float t = std::clamp((static_cast<float>(y) + 0.5f - y0) / h, 0.0f, 1.0f);
    return lerp8(top, bottom, t);
  };
  RoundRectRaster shape(x0, y0, x1, y1, radius, 1);
  shape.rasterize(clip_, [&](int y, int x, int n, const std::uint8_t* cov) {
    const Rgba8 c = row_color(y);
    const unsigned a = alpha8(alpha, c.a);
    std::uint8_t* p = view_.row(y) + x * 4;
    if (cov)
      blend_span_coverage(p, n, c, a, cov);
    else
      blend_span(p, n, c, a);
  });
}

void Painter::fill_arc(float cx, float cy, float radius, float thickness, float start_degrees,
                       float sweep_degrees, Rgba8 c, float alpha) {
  const unsigned a = alpha8(alpha, c.a);
  if (a == 0 || radius <= 0 || thickness <= 0) return;
  const PixelRect box = PixelRect{static_cast<int>(std::floor(cx - radius - 1)),
                                  static_cast<int>(std::floor(cy - radius - 1)),
                                  static_cast<int>(std::ceil(cx + radius + 1)),
                                  static_cast<int>(std::ceil(cy + radius + 1))}
                            .intersect(clip_);
  if (box.empty()) return;
  const float mid = radius - thickness * 0.5f;
  const bool full = std::fabs(sweep_degrees) >= 360;
  const float sweep = std::fabs(sweep_degrees);
  const float start = sweep_degrees < 0 ? start_degrees + sweep_degrees : start_degrees;
  std::vector<std::uint8_t> cov(static_cast<std::size_t>(box.x1 - box.x0));
  for (int y = box.y0; y < box.y1; ++y) {
    const float dy = cy - (static_cast<float>(y) + 0.5f);  // up is positive
    for (int x = box.x0; x < box.x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float dist = std::sqrt(dx * dx + dy * dy);
      float k = std::clamp(0.5f - (std::fabs(dist - mid) - thickness * 0.5f), 0.0f, 1.0f);
      if (k > 0 && !full) {
        float ang = std::atan2(dy, dx) * 180 / kPi - start;
        ang = std::fmod(ang, 360.0f);
        if (ang < 0) ang += 360;
        // Signed distance to the nearer end of the sweep, along the ring, in pixels.
        const float ends =
            ang <= sweep ? -std::min(ang, sweep - ang) : std::min(ang - sweep, 360 - ang);
        k *= std::clamp(0.5f - ends * kPi / 180 * dist, 0.0f, 1.0f);
      }
      cov[static_cast<std::size_t>(x - box.x0)] = static_cast<std::uint8_t>(k * 255 + 0.5f);
    }
    blend_span_coverage(view_.row(y) + box.x0 * 4, box.x1 - box.x0, c, a, cov.data());
  }
}

void Painter::blit_mask(int x, int y, const CoverageMask& mask, Rgba8 c, float alpha) {
  const unsigned a = alpha8(alpha, c.a);
  const PixelRect r = PixelRect{x, y, x + mask.width, y + mask.height}.intersect(clip_);
  if (a == 0 || r.empty()) return;
  for (int yy = r.y0; yy < r.y1; ++yy) {
    const std::uint8_t* cov =
        mask.alpha.data() + static_cast<std::size_t>(yy - y) * mask.width + (r.x0 - x);
    blend_span_coverage(view_.row(yy) + r.x0 * 4, r.x1 - r.x0, c, a, cov);
  }
}

void Painter::blit_mask_scaled(float x0, float y0, float x1, float y1, const CoverageMask& mask,
                               Rgba8 c, float alpha) {
  const unsigned a = alpha8(alpha, c.a);
  if (a == 0 || mask.width <= 0 || mask.height <= 0 || x1 <= x0 || y1 <= y0) return;
  const PixelRect r = PixelRect{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                                static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))}
                          .intersect(clip_);
  if (r.empty()) return;
  const float sx = static_cast<float>(mask.width) / (x1 - x0);
  const float sy = static_cast<float>(mask.height) / (y1 - y0);
  std::vector<std::uint8_t> cov(static_cast<std::size_t>(r.x1 - r.x0));
  auto at = [&](int mx, int my) -> float {
    if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height) return 0;
    return mask.alpha[static_cast<std::size_t>(my) * mask.width + mx];
  };
  for (int y = r.y0; y < r.y1; ++y) {
    const float fy = (static_cast<float>(y) + 0.5f - y0) * sy - 0.5f;
    const int my = static_cast<int>(std::floor(fy));
    const float ty = fy - static_cast<float>(my);
    for (int x = r.x0; x < r.x1; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f - x0) * sx - 0.5f;
      const int mx = static_cast<int>(std::floor(fx));
      const float tx = fx - static_cast<float>(mx);
      const float v = (at(mx, my) * (1 - tx) + at(mx + 1, my) * tx) * (1 - ty) +
                      (at(mx, my + 1) * (1 - tx) + at(mx + 1, my + 1) * tx) * ty;
      cov[static_cast<std::size_t>(x - r.x0)] = static_cast<std::uint8_t>(v + 0.5f);
    }
    blend_span_coverage(view_.row(y) + r.x0 * 4, r.x1 - r.x0, c, a, cov.data());
  }
}

void Painter::blit_image(int x, int y, const RgbaImage& image, Rgba8 tint, float alpha,
                         float radius) {
  const unsigned a = alpha8(alpha, tint.a);
  if (a == 0 || image.width <= 0 || image.height <= 0) return;
  RoundRectRaster shape(static_cast<float>(x), static_cast<float>(y),
                        static_cast<float>(x + image.width), static_cast<float>(y + image.height),
                        radius, 1);
  PixelRect inside = PixelRect{x, y, x + image.width, y + image.height}.intersect(clip_);
  shape.rasterize(inside, [&](int yy, int xx, int n, const std::uint8_t* cov) {
    const std::uint8_t* s =
        image.rgba.data() + (static_cast<std::size_t>(yy - y) * image.width + (xx - x)) * 4;
    std::uint8_t* p = view_.row(yy) + xx * 4;
    for (int i = 0; i < n; ++i, p += 4, s += 4) {
      unsigned k = div255(div255(s[3] * a) * (cov ? cov[i] : 255u));
      if (k == 0) continue;
      const unsigned ik = 255 - k;
      p[0] = static_cast<std::uint8_t>(div255(p[0] * ik + div255(s[0] * tint.r) * k));
      p[1] = static_cast<std::uint8_t>(div255(p[1] * ik + div255(s[1] * tint.g) * k));
      p[2] = static_cast<std::uint8_t>(div255(p[2] * ik + div255(s[2] * tint.b) * k));
      p[3] = static_cast<std::uint8_t>(div255(p[3] * ik + 255 * k));
    }
  });
}

RgbaImage resample_rgba(const std::uint8_t* rgba, int w, int h, int tw, int th) {
  RgbaImage out;
  if (!rgba || w <= 0 || h <= 0 || tw <= 0 || th <= 0) return out;
  out.width = tw;
  out.height = th;
  out.rgba.assign(static_cast<std::size_t>(tw) * th * 4, 0);
  const float sx = static_cast<float>(w) / tw, sy = static_cast<float>(h) / th;
  // Shrinking by more than two averages a box of source pixels, so detail does not shimmer.
  const int bx = std::max(1, static_cast<int>(sx)), by = std::max(1, static_cast<int>(sy));
  auto px = [&](int x, int y, int c) -> float {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c];
  };
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) {
      std::uint8_t* d = out.rgba.data() + (static_cast<std::size_t>(y) * tw + x) * 4;
      if (bx > 2 || by > 2) {
        const int x0 = static_cast<int>(x * sx), y0 = static_cast<int>(y * sy);
        float acc[4] = {0, 0, 0, 0};
        for (int yy = 0; yy < by; ++yy)
          for (int xx = 0; xx < bx; ++xx)
            for (int c = 0; c < 4; ++c) acc[c] += px(x0 + xx, y0 + yy, c);
        for (int c = 0; c < 4; ++c)
          d[c] = static_cast<std::uint8_t>(acc[c] / static_cast<float>(bx * by) + 0.5f);
        continue;
      }
      const float fx = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
      const float fy = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
      const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
      const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
      for (int c = 0; c < 4; ++c) {
        const float v = (px(ix, iy, c) * (1 - tx) + px(ix + 1, iy, c) * tx) * (1 - ty) +
                        (px(ix, iy + 1, c) * (1 - tx) + px(ix + 1, iy + 1, c) * tx) * ty;
        d[c] = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
      }
    }
  }
  return out;
}

}  // namespace engine
