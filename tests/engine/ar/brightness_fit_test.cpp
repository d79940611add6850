#include "engine/ar/opencv/brightness_fit.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

using engine::cvx::fit_brightness;

// A reference-like picture: smooth shading with some texture on it, 8-bit.
cv::Mat picture(cv::Size size) {
  cv::Mat img(size, CV_8U);
  cv::RNG rng(7);
  rng.fill(img, cv::RNG::UNIFORM, 30, 220);
  cv::GaussianBlur(img, img, cv::Size(0, 0), 3.0);
  cv::normalize(img, img, 20, 230, cv::NORM_MINMAX);
  return img;
}

// The frame shows the picture under another exposure (gain, offset) with part of it hidden by
// a plain cover, even over more than half of it, or blown out by a glare; the fit must give the
// exposure of the seen part.
TEST(BrightnessFit, RecoversTheExposureOfTheSeenPartWhateverCoversTheRest) {
  struct Case {
    const char* what;
    double gain, offset;
    cv::Rect hidden;  // within the 160 x 120 picture
    double grey;      // of the cover
  };
  const Case cases[] = {
      {"nothing hidden", 0.7, 25, {}, 0},
      {"band over the middle", 1.0, 0, {0, 40, 160, 50}, 131},
      {"dark hand over the left half", 1.3, -20, {0, 0, 75, 120}, 40},
      {"glare over a corner", 0.6, 30, {90, 0, 70, 70}, 255},
      {"dark sheet over more than half", 1.0, 0, {0, 0, 88, 120}, 60},
      {"pale sheet over more than half", 1.0, 0, {0, 0, 92, 120}, 170},
  };
  const cv::Mat drawn = picture({160, 120});
  const cv::Mat mask(drawn.size(), CV_8U, cv::Scalar(255));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cv::Mat frame;
    drawn.convertTo(frame, CV_8U, c.gain, c.offset);
    if (c.hidden.area() > 0) frame(c.hidden).setTo(c.grey);
    // A camera's noise: a plain cover is never quite plain.
    cv::Mat noise(frame.size(), CV_16S), noisy;
    cv::RNG(11).fill(noise, cv::RNG::NORMAL, 0, 2.0);
    frame.convertTo(noisy, CV_16S);
    noisy += noise;
    noisy.convertTo(frame, CV_8U);
    const auto fit = fit_brightness(drawn, frame, mask);
    ASSERT_TRUE(fit.ok);
    EXPECT_NEAR(fit.gain, c.gain, 0.05 * c.gain);
    // Checked where it matters, at the picture's mid grey.
    EXPECT_NEAR(fit.gain * 125 + fit.offset, c.gain * 125 + c.offset, 3.0);
  }
}

TEST(BrightnessFit, FailsWithoutContrastOrWithMismatchedInputs) {
  const cv::Mat flat(120, 160, CV_8U, cv::Scalar(128));
  const cv::Mat mask(flat.size(), CV_8U, cv::Scalar(255));
  EXPECT_FALSE(fit_brightness(flat, flat, mask).ok);
  EXPECT_FALSE(fit_brightness(picture({160, 120}), flat, cv::Mat(60, 80, CV_8U)).ok);
  EXPECT_FALSE(fit_brightness(picture({160, 120}), flat, cv::Mat::zeros(flat.size(), CV_8U)).ok);
}

}  // namespace
