#include "engine/ar/opencv/feature_index.h"

#include <cmath>

#include "engine/ar/opencv/hamming_matcher.h"

namespace engine::cvx {
namespace {

constexpr int kNeighbours = 4;
// Tilted-view learning stores the same spot several times; such twins are not rivals.
constexpr float kSameSpotPixels = 6.0f;

}  // namespace

void FeatureIndex::build(const std::vector<ReferenceModel>& models) {
  owners_.clear();
  std::vector<cv::Mat> parts;
  for (std::size_t m = 0; m < models.size(); ++m) {
    if (!models[m].usable()) continue;
    parts.push_back(models[m].descriptors);
    for (const auto& p : models[m].keypoints) owners_.push_back({static_cast<int>(m), p});
  }
  models_ = static_cast<int>(models.size());
  rows_ = static_cast<int>(owners_.size());
  if (rows_ == 0) return;
  cv::Mat rows;
  cv::vconcat(parts, rows);
  all_ = DescriptorBlocks(rows);
}

std::vector<std::vector<ModelMatch>> FeatureIndex::match(const cv::Mat& frame_descriptors,
                                                         float ratio) const {
  std::vector<std::vector<ModelMatch>> out(static_cast<std::size_t>(models_));
  if (rows_ == 0 || frame_descriptors.empty()) return out;
  const int k = std::min(kNeighbours, rows_);
  const auto knn = nearest_neighbours(frame_descriptors, all_, k);
  for (std::size_t q = 0; q < knn.size(); ++q) {
    const Neighbours& n = knn[q];
    if (n[0].index < 0 || n[0].index >= rows_) continue;
    const Owner& owner = owners_[static_cast<std::size_t>(n[0].index)];
    int rival = -1;
    for (int j = 1; j < k; ++j) {
      const int other = n[static_cast<std::size_t>(j)].index;
      if (other < 0) break;
      const Owner& o = owners_[static_cast<std::size_t>(other)];
      const bool twin =
          o.model == owner.model &&
          std::hypot(o.ref_pt.x - owner.ref_pt.x, o.ref_pt.y - owner.ref_pt.y) < kSameSpotPixels;
      if (!twin) {
        rival = n[static_cast<std::size_t>(j)].distance;
        break;
      }
    }
    // With no rival in reach the match stands on its distance alone.
    const bool distinct = rival < 0 ? n[0].distance < 40 : n[0].distance < ratio * rival;
    if (distinct) {
      out[static_cast<std::size_t>(owner.model)].push_back({static_cast<int>(q), owner.ref_pt});
    }
  }
  return out;
}

}  // namespace engine::cvx
