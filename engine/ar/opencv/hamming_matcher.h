#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <array>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/opencv/descriptor_blocks.h"

namespace engine::cvx {

struct Neighbour {
  int index = -1;
  int distance = 1 << 30;
};

// Exhaustive nearest neighbours of 256-bit binary descriptors (CV_8U, 32 columns). OpenCV's own
// brute-force matcher does not use the processor's population count in Debian's build and was
// about eight times slower here, which alone would have blown the detection budget.
// Neighbours come nearest first; among equal distances the lower train row comes first, so
// every kernel gives the same answer.
using Neighbours = std::array<Neighbour, 4>;

enum class HammingKernel {
  Fastest,    // the widest kernel this processor runs
  Vector256,  // 256-bit byte lookups (AVX2) when the processor has them, otherwise Portable
  Portable,   // plain 64-bit population counts
};

std::vector<Neighbours> nearest_neighbours(const cv::Mat& queries, const DescriptorBlocks& train,
                                           int k, HammingKernel kernel = HammingKernel::Fastest);
// Rearranges `train` on each call: for sets searched once.
std::vector<Neighbours> nearest_neighbours(const cv::Mat& queries, const cv::Mat& train, int k);
// The kernel HammingKernel::Fastest runs on this processor, for reports: "512-bit population
// count", "256-bit lookup" or "64-bit population count".
const char* fastest_hamming_kernel();

}  // namespace engine::cvx
