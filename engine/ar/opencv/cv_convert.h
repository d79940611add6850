#pragma once

// Back-end header of engine_ar: only the library's own sources include it, so no OpenCV type
// reaches the layers above.

#include <string>

#include <opencv2/core.hpp>

#include "engine/ar/camera_frame.h"

namespace engine::cvx {

// A matrix over the frame's own buffer (no copy); empty when the frame is not valid.
cv::Mat view(const CameraFrame& frame);
// Grey copy or view of the frame; empty when the frame is not valid.
cv::Mat to_gray(const CameraFrame& frame);
// Takes 8-bit grey, BGR or BGRA matrices; anything else gives an empty frame.
CameraFrame from_mat(const cv::Mat& image, double timestamp = 0.0);
// Decodes a picture file into a BGR frame; empty on any failure (the caller logs).
CameraFrame read_picture(const std::string& path);

}  // namespace engine::cvx
