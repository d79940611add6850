#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace engine::cvx {

// 256-bit binary descriptors (CV_8U rows of 32 bytes) rearranged for searching: rows go in
// blocks of kRows, and within a block the first 64-bit word of every row comes first, then the
// second, and so on. One vector load then holds the same word of kRows rows, so a vector unit
// compares a query with a whole block at once. The last block is padded with zero rows, which
// the searches never report.
class DescriptorBlocks {
 public:
  static constexpr int kRows = 8;
  static constexpr int kWords = 4;

  DescriptorBlocks() = default;
  // Rows of another shape or type give an empty set.
  explicit DescriptorBlocks(const cv::Mat& descriptors);

  int rows() const { return rows_; }
  int blocks() const { return (rows_ + kRows - 1) / kRows; }
  bool empty() const { return rows_ == 0; }
  // Word w of the rows of block b: kRows consecutive values.
  const std::uint64_t* block(int b, int w) const {
    return words_.data() +
           (static_cast<std::size_t>(b) * kWords + static_cast<std::size_t>(w)) * kRows;
  }

 private:
  std::vector<std::uint64_t> words_;
  int rows_ = 0;
};

}  // namespace engine::cvx
