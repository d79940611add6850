#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/pixel_view.h"
#include "engine/render/row_spans.h"

namespace engine {

// Coverage of a rounded rectangle with a soft edge, one row at a time. Coordinates are pixels
// with rows from the top; `feather` is the width of the edge ramp (1 gives plain
// anti-aliasing, more gives a blurred shadow). Each row is handed to the span callback as
// runs: full coverage (null coverage pointer) or per-pixel coverage (0..255). Only the pixels
// near the edge get a distance computed; the interior goes out as solid runs.
class RoundRectRaster {
 public:
  RoundRectRaster(float x0, float y0, float x1, float y1, float radius, float feather)
      : x0_(x0), y0_(y0), x1_(x1), y1_(y1), feather_(std::max(feather, 0.01f)) {
    const float half = std::min(x1 - x0, y1 - y0) * 0.5f;
    radius_ = std::clamp(radius, 0.0f, std::max(half, 0.0f));
    cx_ = (x0 + x1) * 0.5f;
    cy_ = (y0 + y1) * 0.5f;
    hx_ = (x1 - x0) * 0.5f - radius_;
    hy_ = (y1 - y0) * 0.5f - radius_;
    margin_ = feather_ * 0.5f + 0.5f;
  }

  // Signed distance from a point to the shape's edge (negative inside).
  float distance(float px, float py) const {
    const float qx = std::fabs(px - cx_) - hx_;
    const float qy = std::fabs(py - cy_) - hy_;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius_;
  }

  // A smooth ramp reads as a blur for wide feathers and stays a box filter for narrow ones.
  std::uint8_t coverage(float px, float py) const { return coverage_at_distance(distance(px, py)); }

  // coverage() of the pixels [a, b) of row y, into out.
  void coverage_row(int y, int a, int b, std::uint8_t* out) const {
    const float qy = std::fabs(static_cast<float>(y) + 0.5f - cy_) - hy_;
    if (qy > 0) {
      // Above or below the straight sides, between the corners, the row has one coverage: a
      // blurred shadow's soft top and bottom rows are a thousand pixels of the same value.
      const int m0 = std::clamp(static_cast<int>(std::ceil(cx_ - hx_ - 0.5f)), a, b);
      const int m1 = std::clamp(static_cast<int>(std::floor(cx_ + hx_ - 0.5f)) + 1, m0, b);
      if (m1 > m0) {
        columns(qy, a, m0 + 1, out);
        std::memset(out + (m0 - a) + 1, out[m0 - a], static_cast<std::size_t>(m1 - m0 - 1));
        columns(qy, m1, b, out + (m1 - a));
        return;
      }
    }
    columns(qy, a, b, out);
  }

  // Calls span(y, x, count, coverage_or_null) for every covered run inside `clip`.
  template <class Span>
  void rasterize(const PixelRect& clip, Span&& span) const {
    const float m = margin_;
    PixelRect box{static_cast<int>(std::floor(x0_ - m)), static_cast<int>(std::floor(y0_ - m)),
                  static_cast<int>(std::ceil(x1_ + m)), static_cast<int>(std::ceil(y1_ + m))};
    box = box.intersect(clip);
    if (box.empty()) return;
    buffer_.resize(static_cast<std::size_t>(box.x1 - box.x0));
    box_x0_ = box.x0;
    ramps_[0].valid = ramps_[1].valid = false;
    for (int y = box.y0; y < box.y1; ++y) {
      const float yc = static_cast<float>(y) + 0.5f;
      int ta, tb, sa, sb;  // touched [ta, tb), solid [sa, sb)
      row_bounds(y, ta, tb, sa, sb);
      ta = std::max(ta, box.x0);
      tb = std::min(tb, box.x1);
      if (ta >= tb) continue;
      sa = std::max(sa, ta);
      sb = std::min(sb, tb);
      if (sa >= sb) sa = sb = tb;
      if (sa > ta) per_pixel(y, yc, ta, sa, 0, span);
      if (sb > sa) span(y, sa, sb - sa, static_cast<const std::uint8_t*>(nullptr));
      if (tb > sb) per_pixel(y, yc, sb, tb, 1, span);
    }
  }

  // On row y, the columns the shape touches at all, [touched0, touched1), and those it covers
  // fully, [solid0, solid1); either may be empty. Cheaper than asking pixel by pixel.
  void row_bounds(int y, int& touched0, int& touched1, int& solid0, int& solid1) const {
    const float yc = static_cast<float>(y) + 0.5f;
    row_extent(yc, margin_, radius_ + margin_, touched0, touched1);
    row_extent(yc, -margin_, radius_ - margin_, solid0, solid1);
  }

  // Every pixel inside `clip` that the shape covers at full coverage, row by row: the pixels a
  // draw of it in an opaque colour is sure to overwrite.
  void full_coverage(const PixelRect& clip, RowSpans& out) const {
    const float grow = -feather_ * 0.5f;  // the ramp reaches 1 half a feather inside the edge
    const PixelRect box =
        PixelRect{static_cast<int>(std::floor(x0_)), static_cast<int>(std::floor(y0_)),
                  static_cast<int>(std::ceil(x1_)), static_cast<int>(std::ceil(y1_))}
            .intersect(clip);
    out.top = box.y0;
    out.rows.assign(static_cast<std::size_t>(std::max(0, box.y1 - box.y0)), {});
    for (int y = box.y0; y < box.y1; ++y) {
      int a, b;
      row_extent(static_cast<float>(y) + 0.5f, grow, radius_ + grow, a, b);
      a = std::max(a, box.x0);
      b = std::min(b, box.x1);
      if (a < b) out.rows[static_cast<std::size_t>(y - box.y0)] = {a, b};
    }
  }

 private:
  // Pixel columns whose centres lie inside the shape grown by `grow` (shrunk when negative),
  // whose corner radius is then `r`.
  void row_extent(float yc, float grow, float r, int& a, int& b) const {
    const float gx0 = x0_ - grow, gx1 = x1_ + grow, gy0 = y0_ - grow, gy1 = y1_ + grow;
    a = b = 0;
    if (yc <= gy0 || yc >= gy1 || gx1 <= gx0) return;
    r = std::clamp(r, 0.0f, std::min(gx1 - gx0, gy1 - gy0) * 0.5f);
    const float dy = std::max(0.0f, std::max(gy0 + r - yc, yc - (gy1 - r)));
    const float inset = dy > 0 ? r - std::sqrt(std::max(0.0f, r * r - dy * dy)) : 0;
    a = static_cast<int>(std::ceil(gx0 + inset - 0.5f));
    b = static_cast<int>(std::floor(gx1 - inset - 0.5f)) + 1;
  }

  // coverage() of the columns [a, b) on a row whose vertical offset is qy, into out. Without
  // branches and on local copies (the output bytes could alias the members) it compiles to
  // vector code.
  void columns(float qy, int a, int b, std::uint8_t* out) const {
    const float cx = cx_, hx = hx_, r = radius_, f = feather_;
    const float oy = std::max(qy, 0.0f);
    const bool smooth = f > 1.5f;
    for (int x = a; x < b; ++x) {
      const float qx = std::fabs(static_cast<float>(x) + 0.5f - cx) - hx;
      const float ox = std::max(qx, 0.0f);
      const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
      const float c = std::min(std::max(0.5f - d / f, 0.0f), 1.0f);
      const float v = smooth ? c * c * (3 - 2 * c) : c;
      out[x - a] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
  }

  template <class Span>
  void per_pixel(int y, float yc, int a, int b, int side, Span& span) const {
    std::uint8_t* cov = buffer_.data() + (a - box_x0_);
    const float qy = std::fabs(yc - cy_) - hy_;
    if (qy <= std::min(0.0f, radius_ - margin_ - 2)) {
      // Away from the top and bottom the edge's coverage depends on the column alone, so the
      // ramp of the previous such row is reused.
      Ramp& r = ramps_[side];
      if (!(r.valid && r.a == a && r.b == b)) {
        coverage_row(y, a, b, cov);
        r = {true, a, b};
      }
    } else {
      ramps_[0].valid = ramps_[1].valid = false;
      coverage_row(y, a, b, cov);
    }
    span(y, a, b - a, static_cast<const std::uint8_t*>(cov));
  }

  std::uint8_t coverage_at_distance(float d) const {
    const float c = 0.5f - d / feather_;
    if (c <= 0) return 0;
    if (c >= 1) return 255;
    const float s = feather_ > 1.5f ? c * c * (3 - 2 * c) : c;
    return static_cast<std::uint8_t>(s * 255.0f + 0.5f);
  }

  float x0_, y0_, x1_, y1_, radius_, feather_;
  float cx_, cy_, hx_, hy_, margin_;
  mutable std::vector<std::uint8_t> buffer_;
  mutable int box_x0_ = 0;
  struct Ramp {
    bool valid = false;
    int a = 0;
    int b = 0;
  };
  mutable Ramp ramps_[2];
};

}  // namespace engine
