/*
 * Plane geometry for judging homographies: it maps a picture's corners into a frame, tests whether
 * the resulting quadrilateral could be a real view of it, and compares two such quadrilaterals.
 * Corners are taken in one order throughout, clockwise on screen from the top left, and the area's
 * sign, the convexity test and the corner-by-corner distance all rely on it.
 */
#include "engine/ar/opencv/plane_geometry.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace engine::cvx {

cv::Point2f apply(const cv::Matx33d& h, cv::Point2f p) {
  const double x = h(0, 0) * p.x + h(0, 1) * p.y + h(0, 2);
  const double y = h(1, 0) * p.x + h(1, 1) * p.y + h(1, 2);
  double w = h(2, 0) * p.x + h(2, 1) * p.y + h(2, 2);
  // A point sent to infinity gets a tiny divisor instead of zero.
  if (std::abs(w) < 1e-12) w = 1e-12;
  return {static_cast<float>(x / w), static_cast<float>(y / w)};
}

Quad project_corners(const cv::Matx33d& h, cv::Size size) {
  const float w = static_cast<float>(size.width);
  const float ht = static_cast<float>(size.height);
  return {apply(h, {0, 0}), apply(h, {w, 0}), apply(h, {w, ht}), apply(h, {0, ht})};
}

// Shoelace formula. Corners (0,0), (10,0), (10,5), (0,5) give 0.5 * (50 + 50) = 50; the reverse
// order gives -50.
double quad_area(const Quad& q) {
  double a = 0;
  for (int i = 0; i < 4; ++i) {
    const cv::Point2f& p = q[i];
    const cv::Point2f& n = q[(i + 1) % 4];
    a += static_cast<double>(p.x) * n.y - static_cast<double>(n.x) * p.y;
  }
  return 0.5 * a;
}

bool plausible(const Quad& q, cv::Size frame, double min_area) {
  for (const auto& p : q) {
    // Checked first because comparisons with NaN are false, and the rejections below would let it
    // through.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  // Every turn the same way: convex and not mirrored (screen y points down, so the reference's
  // clockwise corner order gives positive cross products).
  for (int i = 0; i < 4; ++i) {
    const cv::Point2f a = q[(i + 1) % 4] - q[i];
    const cv::Point2f b = q[(i + 2) % 4] - q[(i + 1) % 4];
    if (static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x <= 0) return false;
  }
  const double area = quad_area(q);
  const double frame_area = static_cast<double>(frame.width) * frame.height;
  if (area < min_area || area > 16.0 * frame_area) return false;
  double shortest = 1e30, longest = 0;
  for (int i = 0; i < 4; ++i) {
    const double len = cv::norm(q[(i + 1) % 4] - q[i]);
    shortest = std::min(shortest, len);
    longest = std::max(longest, len);
  }
  if (shortest < 6.0 || longest > 8.0 * shortest) return false;
  // Opposite sides of a plane seen in perspective stay within a modest ratio.
  for (int i = 0; i < 2; ++i) {
    const double s1 = cv::norm(q[i + 1] - q[i]);
    const double s2 = cv::norm(q[(i + 3) % 4] - q[i + 2]);
    // Stricter than the limit of 8 between any two sides: a top of 100 over a bottom of 15 could
    // pass that one but fails here, as 5 * 15 = 75.
    if (std::max(s1, s2) > 5.0 * std::min(s1, s2)) return false;
  }
  // The centre must be within one frame size of the frame.
  cv::Point2f c = 0.25f * (q[0] + q[1] + q[2] + q[3]);
  return c.x > -frame.width && c.x < 2.0f * frame.width && c.y > -frame.height &&
         c.y < 2.0f * frame.height;
}

// Spreads 8 x 8 points over a and counts those in b or on its edge, so the result moves in steps
// of 1/64. It is not symmetric: a small a inside a large b gives 1, the reverse much less.
double overlap_share(const Quad& a, const Quad& b) {
  std::vector<cv::Point2f> pb(b.begin(), b.end());
  int inside = 0, total = 0;
  constexpr int kSteps = 8;
  for (int i = 0; i < kSteps; ++i) {
    for (int j = 0; j < kSteps; ++j) {
      const float u = (i + 0.5f) / kSteps, v = (j + 0.5f) / kSteps;
      const cv::Point2f top = a[0] + (a[1] - a[0]) * u;
      const cv::Point2f bottom = a[3] + (a[2] - a[3]) * u;
      const cv::Point2f p = top + (bottom - top) * v;
      ++total;
      if (cv::pointPolygonTest(pb, p, false) >= 0) ++inside;
    }
  }
  return static_cast<double>(inside) / total;
}

// Corners are paired by index. If each is off by (3, 4), the result is 5.
double rms_distance(const Quad& a, const Quad& b) {
  double s = 0;
  for (int i = 0; i < 4; ++i) {
    const cv::Point2f d = a[i] - b[i];
    s += static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y;
  }
  return std::sqrt(s / 4.0);
}

cv::Matx33d scale_matrix(double sx, double sy) {
  return {sx, 0, 0, 0, sy, 0, 0, 0, 1};
}

cv::Matx33d translation(double tx, double ty) {
  return {1, 0, tx, 0, 1, ty, 0, 0, 1};
}

}  // namespace engine::cvx
