/*
 * Halves a working frame into a small pyramid, then keeps costly per-frame results in two bounded
 * queues searched by their exact inputs. Neither key names the frame, so prepare() must run for
 * each new frame before anything is requested.
 */
#include "engine/ar/opencv/frame_view.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "engine/ar/opencv/region_warp.h"

namespace engine::cvx {
namespace {

// Pyramids and drawings kept per frame at most: a few per tracked picture.
constexpr std::size_t kKept = 32;

}  // namespace

void FrameView::prepare(const cv::Mat& working_gray, double scale_to_caller) {
  gray = working_gray;
  to_caller = scale_to_caller;
  flow_pyramids_.clear();
  drawn_.clear();
  levels.assign(1, gray);
  // The size test is on the level being halved: 100x60 gives 50x30, then stops because 30 < 32.
  for (int i = 1; i < kLevels && levels.back().cols >= 32 && levels.back().rows >= 32; ++i) {
    cv::Mat next;
    cv::pyrDown(levels.back(), next);
    levels.push_back(next);
  }
}

std::vector<cv::Mat> FrameView::flow_pyramid(cv::Rect box, cv::Size window, int levels) const {
  const auto kept = std::find_if(flow_pyramids_.begin(), flow_pyramids_.end(), [&](const auto& p) {
    return p.box == box && p.window == window && p.levels == levels;
  });
  if (kept != flow_pyramids_.end()) return kept->pyramid;
  // Drops the oldest made entry; a hit does not renew its place.
  if (flow_pyramids_.size() >= kKept) flow_pyramids_.pop_front();
  FlowPyramid made{box, window, levels, {}};
  // `box` must lie inside `gray`, or taking the sub-matrix throws.
  cv::buildOpticalFlowPyramid(gray(box), made.pyramid, window, levels);
  flow_pyramids_.push_back(made);
  return made.pyramid;
}

cv::Mat FrameView::drawn(const cv::Mat& src, const cv::Matx33d& src_to_box, cv::Size size) const {
  const auto kept = std::find_if(drawn_.begin(), drawn_.end(), [&](const Drawn& d) {
    // Compares the address, not the pixels, so `src` must stay unchanged between prepare() calls.
    return d.src == src.data && d.src_size == src.size() && d.size == size &&
           d.src_to_box == src_to_box;
  });
  if (kept != drawn_.end()) return kept->image;
  if (drawn_.size() >= kKept) drawn_.pop_front();
  Drawn made{src.data, src.size(), size, src_to_box, {}};
  warp_where_drawn(src, src_to_box, size, made.image);
  drawn_.push_back(made);
  return made.image;
}

}  // namespace engine::cvx
