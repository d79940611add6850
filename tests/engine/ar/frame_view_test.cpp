#include "engine/ar/opencv/frame_view.h"

#include <gtest/gtest.h>
#include <opencv2/video/tracking.hpp>

#include "engine/ar/opencv/plane_geometry.h"
#include "engine/ar/opencv/region_warp.h"

namespace {

cv::Mat noise_picture(int seed) {
  cv::Mat img(240, 320, CV_8U);
  cv::RNG(seed).fill(img, cv::RNG::UNIFORM, 0, 256);
  return img;
}

void expect_same(const std::vector<cv::Mat>& a, const std::vector<cv::Mat>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].size(), b[i].size()) << "level " << i;
    EXPECT_EQ(cv::norm(a[i], b[i], cv::NORM_INF), 0.0) << "level " << i;
  }
}

// A pyramid asked for again in the same frame is the one made the first time, as a private one
// would be; the next frame's is made from the next frame, never left over from the last.
TEST(FrameView, FlowPyramidsAreSharedWithinAFrameAndMadeAfreshForTheNext) {
  const cv::Rect box(40, 30, 150, 120);
  const cv::Size window(15, 15);
  engine::cvx::FrameView view;
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    const cv::Mat gray = noise_picture(frame + 1);
    view.prepare(gray, 1.0);
    std::vector<cv::Mat> own;
    cv::buildOpticalFlowPyramid(gray(box), own, window, 2);
    const auto first = view.flow_pyramid(box, window, 2);
    expect_same(first, own);
    const auto again = view.flow_pyramid(box, window, 2);
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(again.back().data, first.back().data);  // the same, not made twice
    // Another depth or another part of the frame is another pyramid.
    std::vector<cv::Mat> shallower, shifted;
    cv::buildOpticalFlowPyramid(gray(box), shallower, window, 1);
    expect_same(view.flow_pyramid(box, window, 1), shallower);
    cv::buildOpticalFlowPyramid(gray(box + cv::Point(5, 0)), shifted, window, 2);
    expect_same(view.flow_pyramid(box + cv::Point(5, 0), window, 2), shifted);
  }
}

// A picture drawn again the same way in the same frame is the first drawing; drawn another way
// it is drawn anew.
TEST(FrameView, DrawingsAreSharedWithinAFrame) {
  engine::cvx::FrameView view;
  view.prepare(noise_picture(3), 1.0);
  const cv::Mat picture = noise_picture(4)(cv::Rect(0, 0, 100, 80));
  const cv::Matx33d a = engine::cvx::translation(20.5, 10.25);
  const cv::Matx33d b = engine::cvx::translation(21.5, 10.25);
  const cv::Mat first = view.drawn(picture, a, {150, 120});
  cv::Mat own;
  engine::cvx::warp_where_drawn(picture, a, {150, 120}, own);
  EXPECT_EQ(cv::norm(first, own, cv::NORM_INF), 0.0);
  EXPECT_EQ(view.drawn(picture, a, {150, 120}).data, first.data);
  const cv::Mat other = view.drawn(picture, b, {150, 120});
  EXPECT_NE(other.data, first.data);
  engine::cvx::warp_where_drawn(picture, b, {150, 120}, own);
  EXPECT_EQ(cv::norm(other, own, cv::NORM_INF), 0.0);
}

}  // namespace
