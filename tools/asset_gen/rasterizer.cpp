#include "tools/asset_gen/rasterizer.h"

#include <algorithm>
#include <cmath>

namespace asset_gen {
namespace {

// Signed-area accumulation: every edge adds, per row, the area it leaves to its right into
// `acc`; a running sum along the row then gives the winding-weighted coverage of each pixel.
class Accumulator {
 public:
  Accumulator(int w, int h) : w_(w), h_(h), acc_(static_cast<size_t>(w + 2) * h, 0.0f) {}

  void line(Vec2 p0, Vec2 p1) {
    // Edges beyond the right side change nothing visible; edges left of the box still cover
    // everything to their right, so they are pinned to x = 0 after being split there.
    const float xs[2] = {0.0f, static_cast<float>(w_)};
    for (float cut : xs) {
      if ((p0.x < cut && p1.x > cut) || (p0.x > cut && p1.x < cut)) {
        const float t = (cut - p0.x) / (p1.x - p0.x);
        const Vec2 m{cut, p0.y + (p1.y - p0.y) * t};
        line(p0, m);
        line(m, p1);
        return;
      }
    }
    if (p0.x >= w_ && p1.x >= w_) return;
    p0.x = std::max(p0.x, 0.0f);
    p1.x = std::max(p1.x, 0.0f);
    span(p0, p1);
  }

  Mask finish(int ox, int oy) const {
    Mask m(ox, oy, w_, h_);
    for (int y = 0; y < h_; ++y) {
      float sum = 0.0f;
      const float* row = &acc_[static_cast<size_t>(y) * (w_ + 2)];
      float* out = &m.a[static_cast<size_t>(y) * w_];
      for (int x = 0; x < w_; ++x) {
        sum += row[x];
        out[x] = std::min(1.0f, std::fabs(sum));
      }
    }
    return m;
  }

 private:
  void span(Vec2 p0, Vec2 p1) {
    if (p0.y == p1.y) return;
    float dir = 1.0f;
    if (p0.y > p1.y) {
      std::swap(p0, p1);
      dir = -1.0f;
    }
    if (p1.y <= 0.0f || p0.y >= static_cast<float>(h_)) return;
    const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    float x = p0.x;
    float ystart = p0.y;
    if (ystart < 0.0f) {
      x -= ystart * dxdy;
      ystart = 0.0f;
    }
    // The edge lies within 0..w after the cuts in line(); rounding while stepping along it
    // must not push it a hair outside, where it would write past the row's ends.
    const float right = static_cast<float>(w_);
    x = std::clamp(x, 0.0f, right);
    const int y0 = static_cast<int>(ystart);
    const int y1 = std::min(h_, static_cast<int>(std::ceil(p1.y)));
    for (int y = y0; y < y1; ++y) {
      float* row = &acc_[static_cast<size_t>(y) * (w_ + 2)];
      const float dy =
          std::min(static_cast<float>(y + 1), p1.y) - std::max(static_cast<float>(y), ystart);
      const float xnext = std::clamp(x + dxdy * dy, 0.0f, right);
      const float d = dy * dir;
      const float xa = std::min(x, xnext);
      const float xb = std::max(x, xnext);
      const float xa_floor = std::floor(xa);
      const int xai = static_cast<int>(xa_floor);
      const float xb_ceil = std::ceil(xb);
      const int xbi = static_cast<int>(xb_ceil);
      if (xbi <= xai + 1) {
        const float xmf = 0.5f * (x + xnext) - xa_floor;
        row[xai] += d - d * xmf;
        row[xai + 1] += d * xmf;
      } else {
        const float s = 1.0f / (xb - xa);
        const float xaf = xa - xa_floor;
        const float a0 = 0.5f * s * (1.0f - xaf) * (1.0f - xaf);
        const float xbf = xb - xb_ceil + 1.0f;
        const float am = 0.5f * s * xbf * xbf;
        row[xai] += d * a0;
        if (xbi == xai + 2) {
          row[xai + 1] += d * (1.0f - a0 - am);
        } else {
          const float a1 = s * (1.5f - xaf);
          row[xai + 1] += d * (a1 - a0);
          for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += d * s;
          const float a2 = a1 + static_cast<float>(xbi - xai - 3) * s;
          row[xbi - 1] += d * (1.0f - a2 - am);
        }
        row[xbi] += d * am;
      }
      x = xnext;
    }
  }

  int w_;
  int h_;
  std::vector<float> acc_;
};

}  // namespace

Mask rasterize(const Path& path, const Affine& transform, int width, int height) {
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  std::vector<std::vector<Vec2>> contours;
  contours.reserve(path.contours().size());
  for (const Path::Contour& c : path.contours()) {
    if (c.points.size() < 2) continue;
    std::vector<Vec2> pts;
    pts.reserve(c.points.size());
    for (Vec2 p : c.points) {
      const Vec2 q = transform.apply(p);
      if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
      minx = std::min(minx, q.x);
      miny = std::min(miny, q.y);
      maxx = std::max(maxx, q.x);
      maxy = std::max(maxy, q.y);
      pts.push_back(q);
    }
    if (pts.size() >= 2) contours.push_back(std::move(pts));
  }
  if (contours.empty()) return {};
  const int x0 = std::max(0, static_cast<int>(std::floor(minx)));
  const int y0 = std::max(0, static_cast<int>(std::floor(miny)));
  const int x1 = std::min(width, static_cast<int>(std::ceil(maxx)) + 1);
  const int y1 = std::min(height, static_cast<int>(std::ceil(maxy)) + 1);
  if (x1 <= x0 || y1 <= y0) return {};
  Accumulator acc(x1 - x0, y1 - y0);
  const Vec2 origin{static_cast<float>(x0), static_cast<float>(y0)};
  for (const std::vector<Vec2>& pts : contours) {
    for (size_t i = 0; i < pts.size(); ++i)
      acc.line(pts[i] - origin, pts[(i + 1) % pts.size()] - origin);
  }
  return acc.finish(x0, y0);
}

}  // namespace asset_gen
