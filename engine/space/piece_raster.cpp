#include "engine/space/piece_raster.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

}  // namespace

void draw_piece(PixelView view, const PixelRect& clip, const CameraModel& camera,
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
  const float reach = -0.5f - halo;  // a pixel this far outside every edge is untouched

  // Along a row everything is linear in x: the edge distances, and the line of sight's dot
  // products with the plane's normal and edges. Each pixel then costs a few additions and one
  // division (the perspective), and the row is cut to where the piece (or its halo) can be.
  const float rx = 1.0f / (frame.scale_x * camera.intrinsics.fx);
  const float o_ex = dot(origin, ex), o_ey = dot(origin, ey);
  const float inv_ex2 = 1.0f / ex2, inv_ey2 = 1.0f / ey2;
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
        blend(dst, mat.glow_color, glow * t * t * 0.8f * (1 - cover) * piece.alpha);
      }
      if (cover <= 0 || std::fabs(a) < 1e-9f) continue;
      // Where this pixel's line of sight meets the plane, in the piece's 0..1 coordinates.
      const float reach_t = plane / a;
      const float u = std::clamp((u_dot * reach_t - o_ex) * inv_ex2, 0.0f, 1.0f);
      const float v = std::clamp((v_dot * reach_t - o_ey) * inv_ey2, 0.0f, 1.0f);
      Color c = tex ? sample(*tex, u, v) : Color::white();
      c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
      if (piece.caption) {
        const float m = sample_mask(*piece.caption, (u - box[0]) * inv_bw, (v - box[1]) * inv_bh);
        if (m > 0) {
          const Color& k = piece.caption_color;
          c = {c.r + (k.r - c.r) * m, c.g + (k.g - c.g) * m, c.b + (k.b - c.b) * m,
               std::max(c.a, m * k.a)};
        }
      }
      if (glow > 0) {
        const float g = glow * 0.35f;
        const Color& k = mat.glow_color;
        c = {c.r + (k.r - c.r) * g, c.g + (k.g - c.g) * g, c.b + (k.b - c.b) * g, c.a};
      }
      blend(dst, c, c.a * cover * piece.alpha);
    }
  }
}

}  // namespace engine
