#pragma once

// How one pixel of a flat piece is coloured: sampled from its picture and caption and mixed into
// the surface, by the float reference or by the 8-bit fast path held to it. Inline, for the
// raster's per-pixel loop (piece_raster.cpp), which is the only user.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/color.h"
#include "engine/media/texture.h"
#include "engine/render/coverage_mask.h"

namespace engine {

// What a pixel of the piece needs besides its place on it.
struct PieceShade {
  const Texture* tex;
  const CoverageMask* caption;
  std::array<float, 4> box;
  float inv_bw, inv_bh;
  Color tint, caption_color, glow_color;
  float glow;
  // The tint and the glow's lightening folded into one multiply-add per channel.
  std::array<float, 3> scale, offset;
  float alpha_scale;
};

namespace shading {

// Straight RGBA at (u, v) in 0..1, bilinear with clamped borders.
[[gnu::always_inline]] inline Color sample(const Texture& t, float u, float v) {
  const float fx = std::clamp(u * t.width - 0.5f, 0.0f, static_cast<float>(t.width - 1));
  const float fy = std::clamp(v * t.height - 0.5f, 0.0f, static_cast<float>(t.height - 1));
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, t.width - 1), y1 = std::min(y0 + 1, t.height - 1);
  const float ax = fx - x0, ay = fy - y0;
  const std::size_t w = static_cast<std::size_t>(t.width);
  const std::uint8_t* top = t.rgba.data() + static_cast<std::size_t>(y0) * w * 4;
  const std::uint8_t* bottom = t.rgba.data() + static_cast<std::size_t>(y1) * w * 4;
  const std::uint8_t* p00 = top + x0 * 4;
  const std::uint8_t* p10 = top + x1 * 4;
  const std::uint8_t* p01 = bottom + x0 * 4;
  const std::uint8_t* p11 = bottom + x1 * 4;
  float out[4];
  for (int ch = 0; ch < 4; ++ch) {
    const float a = p00[ch], b = p10[ch], c = p01[ch], d = p11[ch];
    const float upper = a + (b - a) * ax;
    const float lower = c + (d - c) * ax;
    out[ch] = (upper + (lower - upper) * ay) * (1.0f / 255.0f);
  }
  return {out[0], out[1], out[2], out[3]};
}

[[gnu::always_inline]] inline float sample_mask(const CoverageMask& m, float u, float v) {
  if (u < 0 || v < 0 || u > 1 || v > 1) return 0;
  const float fx = std::clamp(u * m.width - 0.5f, 0.0f, static_cast<float>(m.width - 1));
  const float fy = std::clamp(v * m.height - 0.5f, 0.0f, static_cast<float>(m.height - 1));
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, m.width - 1), y1 = std::min(y0 + 1, m.height - 1);
  const float ax = fx - x0, ay = fy - y0;
  auto at = [&m](int x, int y) {
    return static_cast<float>(
        m.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.width) + x]);
  };
  const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * ax;
  const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * ax;
  return (top + (bottom - top) * ay) / 255.0f;
}

[[gnu::always_inline]] inline void blend(std::uint8_t* px, const Color& c, float a) {
  if (a <= 0) return;
  a = std::min(a, 1.0f);
  auto mix = [a](std::uint8_t d, float s) {
    const float v = d + (std::clamp(s, 0.0f, 1.0f) * 255.0f - d) * a;
    return static_cast<std::uint8_t>(v + 0.5f);
  };
  px[0] = mix(px[0], c.r);
  px[1] = mix(px[1], c.g);
  px[2] = mix(px[2], c.b);
  px[3] = static_cast<std::uint8_t>(std::max<float>(px[3], a * 255.0f + 0.5f));
}

// `blend` with the three colour channels mixed at once; the same sums in the same order.
[[gnu::always_inline]] inline void blend_fast(std::uint8_t* px, const Color& c, float a) {
#if defined(__SSE2__)
  if (a <= 0) return;
  a = std::min(a, 1.0f);
  const __m128i zero = _mm_setzero_si128();
  const __m128 src = _mm_mul_ps(
      _mm_min_ps(_mm_max_ps(_mm_setr_ps(c.r, c.g, c.b, 0), _mm_setzero_ps()), _mm_set1_ps(1.0f)),
      _mm_set1_ps(255.0f));
  std::uint32_t d32;
  std::memcpy(&d32, px, 4);
  const __m128 d = _mm_cvtepi32_ps(
      _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d32)), zero), zero));
  const __m128 v =
      _mm_add_ps(_mm_add_ps(d, _mm_mul_ps(_mm_sub_ps(src, d), _mm_set1_ps(a))), _mm_set1_ps(0.5f));
  const __m128i packed = _mm_packs_epi32(_mm_cvttps_epi32(v), zero);
  const auto out = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, zero)));
  const auto alpha = static_cast<std::uint8_t>(std::max<float>(d32 >> 24, a * 255.0f + 0.5f));
  // One store: byte stores followed by the next pixel's word load would stall forwarding.
  const std::uint32_t word = (out & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
  std::memcpy(px, &word, 4);
#else
  blend(px, c, a);
#endif
}

// Two channels per 32-bit word (bytes 0 and 2, or 1 and 3), weighted w / 256 towards b, rounded.
[[gnu::always_inline]] inline std::uint32_t lerp_packed(std::uint32_t a, std::uint32_t b,
                                                        std::uint32_t w) {
  const std::uint32_t iw = 256 - w;
  const std::uint32_t rb =
      (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
  const std::uint32_t ga =
      ((((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u)) & 0xFF00FF00u;
  return rb | ga;
}

// A coordinate in 0..1 to a texel column or row and the 8-bit weight of the next one.
struct Tap {
  int i0, i1;
  std::uint32_t w;
};
[[gnu::always_inline]] inline Tap tap(float u, int size) {
  const int f = std::clamp(static_cast<int>(u * static_cast<float>(size * 256) - 128.0f), 0,
                           (size - 1) * 256);
  const int i0 = f >> 8;
  return {i0, std::min(i0 + 1, size - 1), static_cast<std::uint32_t>(f & 255)};
}

// Straight RGBA packed as in memory (r in the low byte), bilinear with 8-bit weights. Where all
// four texels are transparent and `keep_clear` is set the colours are not worked out: none.
[[gnu::always_inline]] inline std::optional<std::uint32_t> sample_fixed(const Texture& t, float u,
                                                                        float v, bool keep_clear) {
  const Tap tx = tap(u, t.width), ty = tap(v, t.height);
  const std::size_t w = static_cast<std::size_t>(t.width);
  const std::uint8_t* top = t.rgba.data() + static_cast<std::size_t>(ty.i0) * w * 4;
  const std::uint8_t* bottom = t.rgba.data() + static_cast<std::size_t>(ty.i1) * w * 4;
  std::uint32_t p00, p10, p01, p11;
  std::memcpy(&p00, top + tx.i0 * 4, 4);
  std::memcpy(&p10, top + tx.i1 * 4, 4);
  std::memcpy(&p01, bottom + tx.i0 * 4, 4);
  std::memcpy(&p11, bottom + tx.i1 * 4, 4);
  if (!keep_clear && ((p00 | p10 | p01 | p11) & 0xFF000000u) == 0) return std::nullopt;
  return lerp_packed(lerp_packed(p00, p10, tx.w), lerp_packed(p01, p11, tx.w), ty.w);
}

// Coverage times 255 * 65536, bilinear with 8-bit weights; nothing outside the mask.
[[gnu::always_inline]] inline std::uint32_t mask_sum_fixed(const CoverageMask& m, float u,
                                                           float v) {
  if (u < 0 || v < 0 || u > 1 || v > 1) return 0;
  const Tap tx = tap(u, m.width), ty = tap(v, m.height);
  const std::size_t w = static_cast<std::size_t>(m.width);
  const std::uint8_t* top = m.alpha.data() + static_cast<std::size_t>(ty.i0) * w;
  const std::uint8_t* bottom = m.alpha.data() + static_cast<std::size_t>(ty.i1) * w;
  const std::uint32_t iw = 256 - tx.w;
  const std::uint32_t upper = top[tx.i0] * iw + top[tx.i1] * tx.w;
  const std::uint32_t lower = bottom[tx.i0] * iw + bottom[tx.i1] * tx.w;
  return upper * (256 - ty.w) + lower * ty.w;
}

// Coverage in 0..1.
[[gnu::always_inline]] inline float sample_mask_fixed(const CoverageMask& m, float u, float v) {
  return static_cast<float>(mask_sum_fixed(m, u, v)) * (1.0f / (255.0f * 65536.0f));
}

// The float path: the look every faster path is held to.
[[gnu::always_inline]] inline void shade_reference(std::uint8_t* dst, const PieceShade& sh, float u,
                                                   float v, float cover) {
  Color c = sh.tex ? sample(*sh.tex, u, v) : Color::white();
  const Color& tint = sh.tint;
  c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
  if (sh.caption) {
    const auto& box = sh.box;
    const float m = sample_mask(*sh.caption, (u - box[0]) * sh.inv_bw, (v - box[1]) * sh.inv_bh);
    if (m > 0) {
      const Color& k = sh.caption_color;
      c = {c.r + (k.r - c.r) * m, c.g + (k.g - c.g) * m, c.b + (k.b - c.b) * m,
           std::max(c.a, m * k.a)};
    }
  }
  if (sh.glow > 0) {
    const float g = sh.glow * 0.35f;
    const Color& k = sh.glow_color;
    c = {c.r + (k.r - c.r) * g, c.g + (k.g - c.g) * g, c.b + (k.b - c.b) * g, c.a};
  }
  blend(dst, c, c.a * cover);
}

// A texel (straight RGBA packed, r in the low byte) under caption coverage `m`, tinted and lit:
// the colour and its opacity before the edge's coverage.
[[gnu::always_inline]] inline Color shaded(const PieceShade& sh, std::uint32_t s, float m) {
  if (m <= 0)
    return {static_cast<float>(s & 255) * sh.scale[0] + sh.offset[0],
            static_cast<float>((s >> 8) & 255) * sh.scale[1] + sh.offset[1],
            static_cast<float>((s >> 16) & 255) * sh.scale[2] + sh.offset[2],
            static_cast<float>(s >> 24) * sh.alpha_scale};
  // Under the caption the glow lightens the mix, so it cannot be folded in.
  constexpr float k255 = 1.0f / 255.0f;
  const Color& tint = sh.tint;
  const Color& k = sh.caption_color;
  Color c{static_cast<float>(s & 255) * k255 * tint.r,
          static_cast<float>((s >> 8) & 255) * k255 * tint.g,
          static_cast<float>((s >> 16) & 255) * k255 * tint.b,
          static_cast<float>(s >> 24) * sh.alpha_scale};
  c = {c.r + (k.r - c.r) * m, c.g + (k.g - c.g) * m, c.b + (k.b - c.b) * m, std::max(c.a, m * k.a)};
  const float g = sh.glow * 0.35f;
  const Color& gk = sh.glow_color;
  return {c.r + (gk.r - c.r) * g, c.g + (gk.g - c.g) * g, c.b + (gk.b - c.b) * g, c.a};
}

// The same look from 8-bit bilinear weights, with transparent texels left early.
[[gnu::always_inline]] inline void shade_fixed(std::uint8_t* dst, const PieceShade& sh, float u,
                                               float v, float cover) {
  float m = 0;
  if (sh.caption) {
    const auto& box = sh.box;
    m = sample_mask_fixed(*sh.caption, (u - box[0]) * sh.inv_bw, (v - box[1]) * sh.inv_bh);
  }
  // A caption over a clear hole still takes the hole's colours into its mix.
  const std::optional<std::uint32_t> texel =
      sh.tex ? sample_fixed(*sh.tex, u, v, m > 0) : std::optional<std::uint32_t>(0xFFFFFFFFu);
  if (!texel) return;
  const Color c = shaded(sh, *texel, m);
  const float a = c.a * cover;
  if (a <= 0) return;
  blend_fast(dst, {c.r, c.g, c.b, 1}, a);
}

// An untextured piece that covers what is under it shows one colour per level of its caption's
// coverage: the whole inside of it is these 256 colours (packed, opaque), worked out per draw.
using SolidColors = std::array<std::uint32_t, 256>;

void solid_colors(const PieceShade& sh, SolidColors& out);

// `n` pixels inside a solid piece from `out`, at piece coordinates `u`, `v`: each the colour of
// its caption level. What the loop needs is held in locals, so the stores cannot make it reload.
void solid_run(std::uint8_t* out, int n, const float* u, const float* v, const PieceShade& sh,
               const SolidColors& colors);

}  // namespace shading
}  // namespace engine
