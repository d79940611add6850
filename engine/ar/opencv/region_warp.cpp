#include "engine/ar/opencv/region_warp.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/plane_geometry.h"

namespace engine::cvx {
namespace {

// Rows warped per call: fewer calls cost less overhead, shorter strips follow a turned outline
// more closely.
constexpr int kStripRows = 16;
// Columns kept beyond the reachable outline, for the rounding of the warp's fixed-point
// coordinates.
constexpr float kSpare = 1.0f;

}  // namespace

void warp_where_drawn(const cv::Mat& src, const cv::Matx33d& src_to_dst, cv::Size size,
                      cv::Mat& dst) {
  dst.create(size, CV_8U);
  // A destination pixel is non-zero when its bilinear neighbours touch `src`, that is when it
  // maps inside src's rectangle grown by one pixel; that rectangle's outline, carried over.
  const float w = static_cast<float>(src.cols), h = static_cast<float>(src.rows);
  const std::array<cv::Point2f, 4> grown = {cv::Point2f(-1, -1), cv::Point2f(w, -1),
                                            cv::Point2f(w, h), cv::Point2f(-1, h)};
  std::array<cv::Point2f, 4> outline;
  for (std::size_t i = 0; i < grown.size(); ++i) {
    const cv::Vec3d p = src_to_dst * cv::Vec3d(grown[i].x, grown[i].y, 1.0);
    if (p[2] <= 1e-9) {
      // Part of the picture lies behind the eye: no outline to go by.
      cv::warpPerspective(src, dst, src_to_dst, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
      return;
    }
    outline[i] = {static_cast<float>(p[0] / p[2]), static_cast<float>(p[1] / p[2])};
  }
  dst.setTo(0);
  float top = outline[0].y, bottom = outline[0].y;
  for (const auto& p : outline) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  const int first = std::max(0, static_cast<int>(std::floor(top - kSpare)));
  const int end = std::min(size.height, static_cast<int>(std::ceil(bottom + kSpare)) + 1);
  for (int y0 = first; y0 < end; y0 += kStripRows) {
    const int y1 = std::min(end, y0 + kStripRows);
    // The outline's extent across the rows y0 .. y1 - 1 (with the spare either side): the
    // corners within them and where the sides cross their first and last row.
    const float ya = static_cast<float>(y0) - kSpare, yb = static_cast<float>(y1 - 1) + kSpare;
    float left = 1e30f, right = -1e30f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const cv::Point2f a = outline[i], b = outline[(i + 1) % outline.size()];
      if (a.y >= ya && a.y <= yb) left = std::min(left, a.x), right = std::max(right, a.x);
      for (const float y : {ya, yb}) {
        if ((a.y - y) * (b.y - y) > 0 || a.y == b.y) continue;
        const float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        left = std::min(left, x), right = std::max(right, x);
      }
    }
    if (left > right) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(left - kSpare)));
    const int x1 = std::min(size.width, static_cast<int>(std::ceil(right + kSpare)) + 1);
    if (x0 >= x1) continue;
    cv::Mat strip = dst(cv::Rect(x0, y0, x1 - x0, y1 - y0));
    cv::warpPerspective(src, strip, translation(-x0, -y0) * src_to_dst, strip.size(),
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
  }
}

}  // namespace engine::cvx
