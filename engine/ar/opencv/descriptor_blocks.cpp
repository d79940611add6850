#include "engine/ar/opencv/descriptor_blocks.h"

#include <cstring>

namespace engine::cvx {

DescriptorBlocks::DescriptorBlocks(const cv::Mat& descriptors) {
  if (descriptors.empty() || descriptors.type() != CV_8U ||
      descriptors.cols != kWords * static_cast<int>(sizeof(std::uint64_t))) {
    return;
  }
  rows_ = descriptors.rows;
  words_.assign(static_cast<std::size_t>(blocks()) * kWords * kRows, 0);
  for (int r = 0; r < rows_; ++r) {
    const std::uint8_t* row = descriptors.ptr(r);
    for (int w = 0; w < kWords; ++w) {
      std::uint64_t value;
      // Copied bytewise: a row of a view into a wider matrix need not be 8-byte aligned.
      std::memcpy(&value, row + w * sizeof(std::uint64_t), sizeof(value));
      words_[(static_cast<std::size_t>(r / kRows) * kWords + static_cast<std::size_t>(w)) * kRows +
             static_cast<std::size_t>(r % kRows)] = value;
    }
  }
}

}  // namespace engine::cvx
