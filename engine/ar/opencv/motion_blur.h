#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <opencv2/core.hpp>

namespace engine::cvx {

// Motion blur in place: every pixel averaged along a line of the streak's length and direction
// (pixels, end to end), centred on it. Streaks shorter than a pixel leave the image as it is.
void smear(cv::Mat& image, cv::Point2f streak);

}  // namespace engine::cvx
