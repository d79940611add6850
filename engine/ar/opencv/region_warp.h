#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <opencv2/core.hpp>

namespace engine::cvx {

// cv::warpPerspective of `src` through `src_to_dst` (bilinear, zero outside `src`) into `dst`,
// of the given size and 8-bit, but working out only the rows and spans that `src` can reach:
// the rest is zero, as the full warp would make it. A picture drawn into a box with room
// around it for the search, and turned, covers well under half of the box.
void warp_where_drawn(const cv::Mat& src, const cv::Matx33d& src_to_dst, cv::Size size,
                      cv::Mat& dst);

}  // namespace engine::cvx
