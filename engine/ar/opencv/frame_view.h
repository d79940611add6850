#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <deque>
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

  // Optical-flow pyramid (with derivatives) of the part `box` of `gray`, made on first use and
  // kept for the frame: a picture is often aligned several times in one frame from the same
  // guess (sharp and smeared, shallow and deep), each time over the same part of the frame.
  std::vector<cv::Mat> flow_pyramid(cv::Rect box, cv::Size window, int levels) const;
  // `src` drawn through `src_to_box` into an image of the given size (warp_where_drawn), kept
  // likewise: the same guess draws the same reference the same way. Shared: not to be written.
  cv::Mat drawn(const cv::Mat& src, const cv::Matx33d& src_to_box, cv::Size size) const;

 private:
  struct FlowPyramid {
    cv::Rect box;
    cv::Size window;
    int levels = 0;
    std::vector<cv::Mat> pyramid;
  };
  struct Drawn {
    const void* src = nullptr;
    cv::Size src_size, size;
    cv::Matx33d src_to_box;
    cv::Mat image;
  };
  mutable std::deque<FlowPyramid> flow_pyramids_;
  mutable std::deque<Drawn> drawn_;
};

}  // namespace engine::cvx
