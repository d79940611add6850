#include "engine/ar/opencv/region_warp.h"

#include <cmath>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/plane_geometry.h"

namespace {

using engine::cvx::scale_matrix;
using engine::cvx::translation;

cv::Matx33d turn(double degrees) {
  const double a = degrees * CV_PI / 180.0;
  return {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1};
}

// Warping only where the picture can reach must give the full warp's pixels, including the soft
// edge just outside the picture and whatever falls off the box.
TEST(RegionWarp, MatchesTheFullWarpPixelForPixel) {
  cv::Mat src(90, 120, CV_8U);
  cv::RNG rng(3);
  rng.fill(src, cv::RNG::UNIFORM, 1, 255);
  struct Case {
    const char* what;
    cv::Matx33d h;
    cv::Size box;
  };
  const cv::Matx33d tilt(1.0, 0.1, 0, 0.05, 0.9, 0, 0.0012, -0.0008, 1);
  const Case cases[] = {
      {"shifted", translation(30.4, 22.7), {180, 140}},
      {"turned and reduced",
       translation(90, 70) * turn(25) * scale_matrix(0.7, 0.7) * translation(-60, -45),
       {180, 150}},
      {"tilted", translation(40, 35) * tilt, {230, 190}},
      {"magnified", translation(10, 8) * scale_matrix(3.2, 3.2), {420, 310}},
      {"partly off the box", translation(-50, 60) * turn(-40), {150, 120}},
      {"wholly off the box", translation(400, 10), {100, 100}},
      {"behind the eye", cv::Matx33d(1, 0, 0, 0, 1, 0, -0.02, 0, 1), {200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cv::Mat full, ours;
    cv::warpPerspective(src, full, c.h, c.box, cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
    engine::cvx::warp_where_drawn(src, c.h, c.box, ours);
    ASSERT_EQ(ours.size(), full.size());
    ASSERT_EQ(ours.type(), CV_8U);
    // Computed from another origin, the warp's fixed-point coordinates can round the other
    // way on the odd pixel of a tilted picture, by one grey level.
    EXPECT_LE(cv::norm(full, ours, cv::NORM_INF), 1.0);
    cv::Mat differ;
    cv::absdiff(full, ours, differ);
    EXPECT_LE(cv::countNonZero(differ), static_cast<int>(full.total() / 1000));
  }
}

}  // namespace
