#include "engine/ar/opencv/frame_view.h"

#include <opencv2/imgproc.hpp>

namespace engine::cvx {

void FrameView::prepare(const cv::Mat& working_gray, double scale_to_caller) {
  gray = working_gray;
  to_caller = scale_to_caller;
  levels.assign(1, gray);
  for (int i = 1; i < kLevels && levels.back().cols >= 32 && levels.back().rows >= 32; ++i) {
    cv::Mat next;
    cv::pyrDown(levels.back(), next);
    levels.push_back(next);
  }
}

}  // namespace engine::cvx
