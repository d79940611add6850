#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <opencv2/core.hpp>

namespace engine::cvx {

// frame ~ gain * drawn + offset over a picture's area.
struct BrightnessFit {
  bool ok = false;
  double gain = 1.0;
  double offset = 0.0;
};

// Fits how the frame's brightness follows the drawn reference inside `mask`, from coarse
// samples of both (8-bit, same size), ignoring the samples that disagree: a hand or an object
// over part of the picture, or a glare, would otherwise pull the fit of the whole picture
// towards its own grey. Robust as long as most of the picture is seen; fails (ok false) when
// the reference shows no contrast there.
BrightnessFit fit_brightness(const cv::Mat& drawn, const cv::Mat& frame, const cv::Mat& mask);

}  // namespace engine::cvx
