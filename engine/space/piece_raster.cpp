#include "engine/space/piece_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

struct Edge {
  float nx, ny, c;  // nx * x + ny * y + c: distance in pixels, positive inside
};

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

// What a pixel of the piece needs besides its place on it.
struct Shade {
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

// The float path: the look every faster path is held to.
[[gnu::always_inline]] inline void shade_reference(std::uint8_t* dst, const Shade& sh, float u,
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
[[gnu::always_inline]] inline Color shaded(const Shade& sh, std::uint32_t s, float m) {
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
[[gnu::always_inline]] inline void shade_fixed(std::uint8_t* dst, const Shade& sh, float u, float v,
                                               float cover) {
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

void solid_colors(const Shade& sh, SolidColors& out) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (std::size_t level = 0; level < out.size(); ++level) {
    const Color c = shaded(sh, 0xFFFFFFFFu, static_cast<float>(level) * (1.0f / 255.0f));
    out[level] = byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | 0xFF000000u;
  }
}

// The caption's coverage at a pixel of a solid piece, as one of those levels.
[[gnu::always_inline]] inline std::uint32_t solid_pixel(const Shade& sh, const SolidColors& colors,
                                                        float u, float v) {
  if (!sh.caption) return colors[0];
  const auto& box = sh.box;
  const std::uint32_t sum =
      mask_sum_fixed(*sh.caption, (u - box[0]) * sh.inv_bw, (v - box[1]) * sh.inv_bh);
  return colors[(sum + 32768u) >> 16];
}

// A row's line of sight runs linearly in x; where it meets the piece, in 0..1.
struct RowSight {
  float along, along_step, qu, qu_step, qv, qv_step;
  float plane, o_ex, o_ey, inv_ex2, inv_ey2;
};

// The piece coordinates of `n` pixels from the row's first, four divisions at a time. `u` and
// `v` hold n rounded up to 4. A pixel seen edge-on gets a value the caller does not use.
void row_coordinates(const RowSight& r, int n, float* u, float* v) {
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
  const __m128 as = _mm_set1_ps(r.along_step), us = _mm_set1_ps(r.qu_step),
               vs = _mm_set1_ps(r.qv_step);
  const __m128 a0 = _mm_set1_ps(r.along), u0 = _mm_set1_ps(r.qu), v0 = _mm_set1_ps(r.qv);
  const __m128 plane = _mm_set1_ps(r.plane), oex = _mm_set1_ps(r.o_ex), oey = _mm_set1_ps(r.o_ey),
               iex = _mm_set1_ps(r.inv_ex2), iey = _mm_set1_ps(r.inv_ey2);
  __m128 k = _mm_setr_ps(0, 1, 2, 3);
  const __m128 four = _mm_set1_ps(4);
  for (int i = 0; i < n; i += 4, k = _mm_add_ps(k, four)) {
    const __m128 t = _mm_div_ps(plane, _mm_add_ps(a0, _mm_mul_ps(k, as)));
    const __m128 uu =
        _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(_mm_add_ps(u0, _mm_mul_ps(k, us)), t), oex), iex);
    const __m128 vv =
        _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(_mm_add_ps(v0, _mm_mul_ps(k, vs)), t), oey), iey);
    _mm_storeu_ps(u + i, _mm_min_ps(_mm_max_ps(uu, zero), one));
    _mm_storeu_ps(v + i, _mm_min_ps(_mm_max_ps(vv, zero), one));
  }
#else
  for (int i = 0; i < n; ++i) {
    const float k = static_cast<float>(i);
    const float t = r.plane / (r.along + k * r.along_step);
    u[i] = std::clamp(((r.qu + k * r.qu_step) * t - r.o_ex) * r.inv_ex2, 0.0f, 1.0f);
    v[i] = std::clamp(((r.qv + k * r.qv_step) * t - r.o_ey) * r.inv_ey2, 0.0f, 1.0f);
  }
#endif
}

template <bool kReference>
void draw_piece_with(PixelView view, const PixelRect& clip, const CameraModel& camera,
                     const FrameOnSurface& frame, const PieceDraw& piece) {
  if (!view.data || !piece.material || piece.alpha <= 0) return;
  const Material& mat = *piece.material;

  // Corners on the surface; a piece reaching behind the camera is not drawn.
  std::array<Vec2, 4> s{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<Vec2> p = camera.project(piece.corners[i]);
    if (!p) return;
    s[i] = {frame.x0 + p->x * frame.scale_x, frame.y0 + p->y * frame.scale_y};
  }
  float area = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec2 a = s[i], b = s[(i + 1) % 4];
    area += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area) < 1e-3f) return;  // seen edge-on
  const float sign = area > 0 ? 1.0f : -1.0f;
  std::array<Edge, 4> edges{};
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec2 a = s[i], b = s[(i + 1) % 4];
    float nx = -(b.y - a.y) * sign, ny = (b.x - a.x) * sign;
    const float len = std::sqrt(nx * nx + ny * ny);
    if (len < 1e-6f) return;
    nx /= len;
    ny /= len;
    edges[i] = {nx, ny, -(nx * a.x + ny * a.y)};
  }

  const float glow = std::clamp(mat.glow, 0.0f, 1.0f);
  // The halo's reach grows with the piece's size on screen.
  const float diag = (s[2] - s[0]).length();
  const float halo = glow > 0 ? std::max(2.0f, 0.08f * diag) : 0.0f;
  float bx0 = s[0].x, bx1 = s[0].x, by0 = s[0].y, by1 = s[0].y;
  for (const Vec2& p : s) {
    bx0 = std::min(bx0, p.x);
    bx1 = std::max(bx1, p.x);
    by0 = std::min(by0, p.y);
    by1 = std::max(by1, p.y);
  }
  const PixelRect area_px = PixelRect{static_cast<int>(std::floor(bx0 - halo - 1)),
                                      static_cast<int>(std::floor(by0 - halo - 1)),
                                      static_cast<int>(std::ceil(bx1 + halo + 1)),
                                      static_cast<int>(std::ceil(by1 + halo + 1))}
                                .intersect(clip)
                                .intersect(view.bounds());
  if (area_px.empty()) return;

  // The piece's plane: origin at the top-left corner, spanned by its two edges.
  const Vec3 origin = piece.corners[0];
  const Vec3 ex = piece.corners[1] - origin;
  const Vec3 ey = piece.corners[3] - origin;
  const Vec3 normal = cross(ex, ey);
  const float ex2 = dot(ex, ex), ey2 = dot(ey, ey);
  const float plane = dot(normal, origin);
  if (ex2 <= 0 || ey2 <= 0) return;

  const Color tint = mat.GetColor(Material::kColor);
  const Texture* tex = mat.texture && !mat.texture->empty() ? mat.texture.get() : nullptr;
  const auto& box = piece.caption_box;
  const float inv_bw = 1.0f / (box[2] - box[0]), inv_bh = 1.0f / (box[3] - box[1]);
  const float reach = -0.5f - halo;
  const CoverageMask* caption =
      piece.caption && piece.caption->width > 0 && piece.caption->height > 0 &&
              piece.caption->alpha.size() >= static_cast<std::size_t>(piece.caption->width) *
                                                 static_cast<std::size_t>(piece.caption->height)
          ? piece.caption
          : nullptr;
  Shade sh{tex,  caption, box, inv_bw,         inv_bh, tint, piece.caption_color, mat.glow_color,
           glow, {},      {},  tint.a / 255.0f};
  {
    const float g = glow * 0.35f;
    const float tints[3] = {tint.r, tint.g, tint.b};
    const float glows[3] = {mat.glow_color.r, mat.glow_color.g, mat.glow_color.b};
    for (std::size_t i = 0; i < 3; ++i) {
      sh.scale[i] = tints[i] / 255.0f * (1 - g);
      sh.offset[i] = glows[i] * g;
    }
  }  // a pixel this far outside every edge is untouched
  // Opaque all over and untextured: inside its edges the piece replaces what is under it.
  const bool solid = !kReference && !tex && tint.a >= 1 && piece.alpha >= 1;
  SolidColors solid_color{};
  if (solid) solid_colors(sh, solid_color);

  // Along a row everything is linear in x: the edge distances, and the line of sight's dot
  // products with the plane's normal and edges. Each pixel then costs a few additions and one
  // division (the perspective), and the row is cut to where the piece (or its halo) can be.
  const float rx = 1.0f / (frame.scale_x * camera.intrinsics.fx);
  const float o_ex = dot(origin, ex), o_ey = dot(origin, ey);
  const float inv_ex2 = 1.0f / ex2, inv_ey2 = 1.0f / ey2;
  std::vector<float> us, vs;
  for (int y = area_px.y0; y < area_px.y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    float lo = static_cast<float>(area_px.x0) + 0.5f, hi = static_cast<float>(area_px.x1) - 0.5f;
    std::array<float, 4> d0{};
    for (std::size_t i = 0; i < 4; ++i) {
      const Edge& e = edges[i];
      d0[i] = e.ny * py + e.c;  // the distance at x = 0
      if (std::fabs(e.nx) < 1e-9f) {
        if (d0[i] <= reach) lo = hi + 1;
        continue;
      }
      const float cross_at = (reach - d0[i]) / e.nx;
      if (e.nx > 0)
        lo = std::max(lo, cross_at);
      else
        hi = std::min(hi, cross_at);
    }
    if (lo > hi) continue;
    const int xs = std::max(area_px.x0, static_cast<int>(std::floor(lo - 0.5f)));
    const int xe = std::min(area_px.x1, static_cast<int>(std::ceil(hi + 0.5f)) + 1);
    if (xs >= xe) continue;

    const float x_first = static_cast<float>(xs) + 0.5f;
    const Vec3 ray0 =
        camera.ray({(x_first - frame.x0) / frame.scale_x, (py - frame.y0) / frame.scale_y});
    const Vec3 step{rx, 0, 0};
    float along = dot(normal, ray0), along_step = dot(normal, step);
    float qu = dot(ray0, ex), qu_step = dot(step, ex);
    float qv = dot(ray0, ey), qv_step = dot(step, ey);
    std::array<float, 4> d{};
    for (std::size_t i = 0; i < 4; ++i) d[i] = d0[i] + edges[i].nx * x_first;
    if constexpr (!kReference) {
      const auto n = static_cast<std::size_t>(xe - xs + 3) / 4 * 4;
      if (us.size() < n) {
        us.resize(n);
        vs.resize(n);
      }
      row_coordinates(
          {along, along_step, qu, qu_step, qv, qv_step, plane, o_ex, o_ey, inv_ex2, inv_ey2},
          xe - xs, us.data(), vs.data());
    }

    std::uint8_t* dst = view.row(y) + xs * 4;
    for (int x = xs; x < xe; ++x, dst += 4) {
      const float dist = std::min(std::min(d[0], d[1]), std::min(d[2], d[3]));
      const float a = along, u_dot = qu, v_dot = qv;
      along += along_step;
      qu += qu_step;
      qv += qv_step;
      for (std::size_t i = 0; i < 4; ++i) d[i] += edges[i].nx;
      if (dist <= reach) continue;
      const float cover = std::clamp(dist + 0.5f, 0.0f, 1.0f);
      if (halo > 0 && cover < 1) {
        const float t = std::clamp(1.0f + std::min(dist, 0.0f) / halo, 0.0f, 1.0f);
        const float halo_a = glow * t * t * 0.8f * (1 - cover) * piece.alpha;
        if constexpr (kReference)
          blend(dst, mat.glow_color, halo_a);
        else
          blend_fast(dst, mat.glow_color, halo_a);
      }
      if (cover <= 0 || std::fabs(a) < 1e-9f) continue;
      if constexpr (kReference) {
        // Where this pixel's line of sight meets the plane, in the piece's 0..1 coordinates.
        const float reach_t = plane / a;
        const float u = std::clamp((u_dot * reach_t - o_ex) * inv_ex2, 0.0f, 1.0f);
        const float v = std::clamp((v_dot * reach_t - o_ey) * inv_ey2, 0.0f, 1.0f);
        shade_reference(dst, sh, u, v, cover * piece.alpha);
      } else if (solid && cover >= 1) {
        const std::uint32_t px = solid_pixel(sh, solid_color, us[static_cast<std::size_t>(x - xs)],
                                             vs[static_cast<std::size_t>(x - xs)]);
        std::memcpy(dst, &px, 4);
      } else {
        shade_fixed(dst, sh, us[static_cast<std::size_t>(x - xs)],
                    vs[static_cast<std::size_t>(x - xs)], cover * piece.alpha);
      }
    }
  }
}

}  // namespace

void draw_piece(PixelView view, const PixelRect& clip, const CameraModel& camera,
                const FrameOnSurface& frame, const PieceDraw& piece) {
  draw_piece_with<false>(view, clip, camera, frame, piece);
}

void draw_piece_reference(PixelView view, const PixelRect& clip, const CameraModel& camera,
                          const FrameOnSurface& frame, const PieceDraw& piece) {
  draw_piece_with<true>(view, clip, camera, frame, piece);
}

}  // namespace engine
