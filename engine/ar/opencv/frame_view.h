#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <vector>

#include <opencv2/core.hpp>

namespace engine::cvx {

// One working frame with the reductions every step of the tracker shares, made once per frame.
struct FrameView {
  cv::Mat gray;                 // working resolution
  std::vector<cv::Mat> levels;  // levels[0] is `gray`, then halvings
  double to_caller = 1.0;       // working pixels -> caller's pixels

  cv::Size size() const { return gray.size(); }
  static constexpr int kLevels = 4;

  void prepare(const cv::Mat& working_gray, double scale_to_caller);
};

}  // namespace engine::cvx
