#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <array>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace engine::cvx {

struct Neighbour {
  int index = -1;
  int distance = 1 << 30;
};

// Exhaustive nearest neighbours of 256-bit binary descriptors (CV_8U, 32 columns). OpenCV's own
// brute-force matcher does not use the processor's population count in Debian's build and was
// about eight times slower here, which alone would have blown the detection budget.
using Neighbours = std::array<Neighbour, 4>;
std::vector<Neighbours> nearest_neighbours(const cv::Mat& queries, const cv::Mat& train, int k);

}  // namespace engine::cvx
