/*
 * Thins a keypoint list to a budget by walking it once from the strongest response down and giving
 * each grid cell a quota. Keypoints that find their cell full are set aside, and those fill
 * whatever the quotas left over. A list already within the budget comes back untouched, in its own
 * order.
 */
#include "engine/ar/opencv/keypoint_grid.h"

#include <algorithm>

namespace engine::cvx {
namespace {

constexpr int kGridColumns = 8;
constexpr int kGridRows = 6;

}  // namespace

std::vector<cv::KeyPoint> spread_over_grid(std::vector<cv::KeyPoint> all, cv::Size size, int budget,
                                           bool fine) {
  if (static_cast<int>(all.size()) <= budget) return all;
  // Ranked through small records rather than whole keypoints: the sort compares the same
  // responses in the same order either way, so it gives the same ranking, ties included.
  struct Ranked {
    float response;
    int index;
  };
  std::vector<Ranked> ranked(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) ranked[i] = {all[i].response, static_cast<int>(i)};
  std::sort(ranked.begin(), ranked.end(),
            [](const Ranked& a, const Ranked& b) { return a.response > b.response; });
  const int columns = fine ? 2 * kGridColumns : kGridColumns;
  const int rows = fine ? 2 * kGridRows : kGridRows;
  // A budget of 500 gives 500 / 48 = 10 a cell on the coarse grid and 500 / 192 = 2 on the fine
  // one.
  const int per_cell = std::max(1, budget / (columns * rows));
  std::vector<int> in_cell(static_cast<std::size_t>(columns * rows), 0);
  std::vector<cv::KeyPoint> kept;
  std::vector<int> rest;
  kept.reserve(static_cast<std::size_t>(budget));
  rest.reserve(ranked.size());
  for (const Ranked& r : ranked) {
    const cv::KeyPoint& k = all[static_cast<std::size_t>(r.index)];
    // At width 640 on the coarse grid, x = 100 falls in column 1. The clamp keeps x = 640 in the
    // last column.
    const int cx = std::clamp(static_cast<int>(k.pt.x * columns / size.width), 0, columns - 1);
    const int cy = std::clamp(static_cast<int>(k.pt.y * rows / size.height), 0, rows - 1);
    int& n = in_cell[static_cast<std::size_t>(cy * columns + cx)];
    if (n < per_cell) {
      ++n;
      kept.push_back(k);
    } else {
      rest.push_back(r.index);
    }
  }
  // The leftovers were set aside in ranking order, so the strongest go first.
  for (std::size_t i = 0; i < rest.size() && static_cast<int>(kept.size()) < budget; ++i) {
    kept.push_back(all[static_cast<std::size_t>(rest[i])]);
  }
  return kept;
}

}  // namespace engine::cvx
