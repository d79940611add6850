/*
 * Draws the border of a convex quadrilateral by measuring how deep each pixel centre lies inside
 * it. Each side becomes a line equation with its normal pointing inward, and the smallest of the
 * four distances is the depth. Depth and border width give one coverage byte per pixel, and rows
 * with some coverage go to span_blend::coverage for blending.
 */
#include "engine/render/quad_outline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/color_bytes.h"
#include "engine/render/span_blend.h"

namespace engine {

namespace {

struct Edge {
  float nx, ny, c;  // nx * x + ny * y + c: distance in pixels, positive inside
};

}  // namespace

void draw_quad_outline(PixelView view, const PixelRect& clip, const std::array<Vec2, 4>& corners,
                       float width, Color color, float alpha) {
  if (width <= 0 || alpha <= 0 || color.a <= 0) return;
  float area = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % 4];
    area += a.x * b.y - b.x * a.y;
  }
  // area is twice the signed area: (0,0), (4,0), (4,4), (0,4) gives 32. Its sign is the winding,
  // and turn uses it so the normals point inward for either corner order. NaN passes the first
  // test, hence isfinite.
  if (std::fabs(area) < 1e-3f || !std::isfinite(area)) return;
  const float turn = area > 0 ? 1.0f : -1.0f;
  std::array<Edge, 4> edges{};
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % 4];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6f) return;
    const float nx = -dy / len * turn, ny = dx / len * turn;
    edges[i] = {nx, ny, -(nx * a.x + ny * a.y)};
    // A folded (non-convex) quadrilateral has a corner outside an edge not its own.
    const Vec2 other = corners[(i + 2) % 4];
    if (nx * other.x + ny * other.y + edges[i].c < -0.5f) return;
  }
  float lo_x = corners[0].x, hi_x = lo_x, lo_y = corners[0].y, hi_y = lo_y;
  for (const Vec2& p : corners) {
    lo_x = std::min(lo_x, p.x);
    hi_x = std::max(hi_x, p.x);
    lo_y = std::min(lo_y, p.y);
    hi_y = std::max(hi_y, p.y);
  }
  // The soft edge reaches half a pixel outside the shape, so the box is a pixel larger on each
  // side.
  const PixelRect box{static_cast<int>(std::floor(lo_x)) - 1,
                      static_cast<int>(std::floor(lo_y)) - 1, static_cast<int>(std::ceil(hi_x)) + 1,
                      static_cast<int>(std::ceil(hi_y)) + 1};
  // Cutting to the view's bounds as well keeps the row writes inside the pixel buffer when clip is
  // larger than the surface.
  const PixelRect r = box.intersect(clip).intersect(view.bounds());
  if (r.empty()) return;
  const Rgba8 c = to_rgba8(color);
  // The colour's own alpha is folded in here: alpha 0.5 with c.a 200 gives 100.
  const auto weight = static_cast<unsigned>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * c.a));
  std::vector<std::uint8_t> cover(static_cast<std::size_t>(r.x1 - r.x0));
  for (int y = r.y0; y < r.y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    bool any = false;
    for (int x = r.x0; x < r.x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      float dist = edges[0].nx * px + edges[0].ny * py + edges[0].c;
      for (std::size_t i = 1; i < 4; ++i)
        dist = std::min(dist, edges[i].nx * px + edges[i].ny * py + edges[i].c);
      // Inside the outer edge and not yet past the inner one.
      const float k =
          std::clamp(dist + 0.5f, 0.0f, 1.0f) - std::clamp(dist - width + 0.5f, 0.0f, 1.0f);
      // With width 2, a centre at depth 1 gives 1 - 0, stored as 255; at depth 2 it gives 1 - 0.5,
      // stored as 128; at depth 3 it gives 1 - 1, stored as 0.
      const auto v = static_cast<std::uint8_t>(std::lround(std::clamp(k, 0.0f, 1.0f) * 255.0f));
      cover[static_cast<std::size_t>(x - r.x0)] = v;
      any = any || v > 0;
    }
    if (any) span_blend::coverage(view.row(y) + r.x0 * 4, r.x1 - r.x0, c, weight, cover.data());
  }
}

}  // namespace engine
