#include "engine/space/piece_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/space/piece_shade.h"

namespace engine {

namespace {

using namespace shading;

struct Edge {
  float nx, ny, c;  // nx * x + ny * y + c: distance in pixels, positive inside
};

// Where a row is inside the piece by more than a pixel, so its coverage there is whole: from the
// row's first pixel `xs` to `xe`, given each edge's distance `d` at xs. Empty when nowhere.
std::pair<int, int> whole_span(const std::array<Edge, 4>& edges, const std::array<float, 4>& d,
                               int xs, int xe) {
  float lo = 0, hi = static_cast<float>(xe - xs);
  for (std::size_t i = 0; i < 4; ++i) {
    const float nx = edges[i].nx, need = 1.5f - d[i];
    if (std::fabs(nx) < 1e-6f) {
      if (need > 0) return {xs, xs};
    } else if (nx > 0) {
      lo = std::max(lo, std::ceil(need / nx));
    } else {
      hi = std::min(hi, std::floor(need / nx) + 1);
    }
  }
  if (!(hi > lo)) return {xs, xs};
  return {xs + static_cast<int>(lo), xs + static_cast<int>(hi)};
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
  PieceShade sh{
      tex,  caption, box, inv_bw,         inv_bh, tint, piece.caption_color, mat.glow_color,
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

    // The whole inside of a solid piece goes in one run; the pixels near its edges one by one.
    const auto [in0, in1] = solid ? whole_span(edges, d, xs, xe) : std::pair<int, int>{xe, xe};
    std::uint8_t* dst = view.row(y) + xs * 4;
    for (int x = xs; x < xe; ++x, dst += 4) {
      if (x == in0 && in1 > in0) {
        const int n = in1 - in0;
        solid_run(dst, n, us.data() + (x - xs), vs.data() + (x - xs), sh, solid_color);
        const float k = static_cast<float>(n);
        along += along_step * k;
        qu += qu_step * k;
        qv += qv_step * k;
        for (std::size_t i = 0; i < 4; ++i) d[i] += edges[i].nx * k;
        x += n - 1;
        dst += 4 * (n - 1);
        continue;
      }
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
        solid_run(dst, 1, us.data() + (x - xs), vs.data() + (x - xs), sh, solid_color);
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
