#include "engine/ar/opencv/keypoint_grid.h"

#include <algorithm>

namespace engine::cvx {
namespace {

constexpr int kGridColumns = 8;
constexpr int kGridRows = 6;

}  // namespace

std::vector<cv::KeyPoint> spread_over_grid(std::vector<cv::KeyPoint> all, cv::Size size,
                                           int budget) {
  if (static_cast<int>(all.size()) <= budget) return all;
  std::sort(all.begin(), all.end(),
            [](const cv::KeyPoint& a, const cv::KeyPoint& b) { return a.response > b.response; });
  const int per_cell = std::max(1, budget / (kGridColumns * kGridRows));
  std::vector<int> in_cell(kGridColumns * kGridRows, 0);
  std::vector<cv::KeyPoint> kept, rest;
  kept.reserve(static_cast<std::size_t>(budget));
  for (const auto& k : all) {
    const int cx =
        std::clamp(static_cast<int>(k.pt.x * kGridColumns / size.width), 0, kGridColumns - 1);
    const int cy = std::clamp(static_cast<int>(k.pt.y * kGridRows / size.height), 0, kGridRows - 1);
    int& n = in_cell[static_cast<std::size_t>(cy * kGridColumns + cx)];
    if (n < per_cell) {
      ++n;
      kept.push_back(k);
    } else {
      rest.push_back(k);
    }
  }
  for (std::size_t i = 0; i < rest.size() && static_cast<int>(kept.size()) < budget; ++i) {
    kept.push_back(rest[i]);
  }
  return kept;
}

}  // namespace engine::cvx
