#include "engine/ar/opencv/motion_blur.h"

#include <cmath>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "ar_test_pictures.h"
#include "engine/ar/synthetic_pictures.h"

namespace {

engine::CameraFrame scene() {
  engine::CameraFrame frame = engine::make_backdrop(5, 640, 480);
  engine::CameraFrame picture = engine::make_textured_picture(31, 300, 400);
  cv::Mat all(frame.height, frame.width, CV_8UC3, frame.pixels.data());
  cv::Mat pic(picture.height, picture.width, CV_8UC3, picture.pixels.data());
  pic(cv::Rect(0, 0, 240, 300)).copyTo(all(cv::Rect(200, 90, 240, 300)));
  return frame;
}

cv::Mat grey_of(engine::CameraFrame& frame, unsigned noise_seed) {
  ar_test::add_noise(frame, 2.0, noise_seed);
  cv::Mat grey;
  cv::cvtColor(cv::Mat(frame.height, frame.width, CV_8UC3, frame.pixels.data()), grey,
               cv::COLOR_BGR2GRAY);
  return grey;
}

// The streak measured from a frame is what drives undoing it, so its length and direction
// must come out close whichever way the camera moved; a sharp or merely defocused frame shows
// none.
TEST(MotionBlurTest, StreakOfAFrameIsMeasuredInLengthAndDirection) {
  struct Case {
    float length, degrees;
  };
  const Case cases[] = {{6, 0}, {10, 90}, {14, 30}, {18, 135}, {20, 200}, {12, 250}};
  const engine::CameraFrame sharp = scene();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " px at " << c.degrees << " degrees");
    const float a = c.degrees * static_cast<float>(CV_PI) / 180.0f;
    const cv::Point2f streak(c.length * std::cos(a), c.length * std::sin(a));
    engine::CameraFrame frame = sharp;
    ar_test::smear(frame, {streak.x, streak.y});
    const cv::Point2f seen = engine::cvx::estimate_streak(grey_of(frame, 7));
    const float length = std::hypot(seen.x, seen.y);
    EXPECT_NEAR(length, c.length, 1.5);
    // A streak has no sense of travel: either way along the line is right.
    const float cross = std::abs(seen.x * streak.y - seen.y * streak.x) / (length * c.length);
    EXPECT_LT(std::asin(std::min(1.0f, cross)) * 180.0f / static_cast<float>(CV_PI), 5.0f);
  }
  engine::CameraFrame still = sharp, defocused = sharp;
  ar_test::blur(defocused, 2.0);
  for (engine::CameraFrame* frame : {&still, &defocused}) {
    EXPECT_EQ(engine::cvx::estimate_streak(grey_of(*frame, 9)), cv::Point2f());
  }
}

}  // namespace
