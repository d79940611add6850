#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <opencv2/core.hpp>

namespace engine::cvx {

// Motion blur in place: every pixel averaged along a line of the streak's length and direction
// (pixels, end to end), centred on it. Streaks shorter than a pixel leave the image as it is.
void smear(cv::Mat& image, cv::Point2f streak);

// The streak a whole frame is smeared by when the camera moved while the shutter was open,
// measured on the middle of the frame: its direction from the gradients (a streak wipes out
// those along it), its length from where the derivative along it stops agreeing with itself.
// End to end, pixels; zero when the frame looks sharp.
cv::Point2f estimate_streak(const cv::Mat& gray);
// The frame with a known streak undone as far as noise allows (Wiener deconvolution).
cv::Mat sharpen(const cv::Mat& gray, cv::Point2f streak);

}  // namespace engine::cvx
