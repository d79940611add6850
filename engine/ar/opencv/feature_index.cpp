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
  lsh_.reset();
  rows_ = static_cast<int>(owners_.size());
  if (rows_ == 0) return;
  cv::vconcat(parts, all_);
  if (rows_ > kHashAboveRows) {
    lsh_ = std::make_unique<cv::flann::Index>(all_, cv::flann::LshIndexParams(10, 20, 2),
                                              cvflann::FLANN_DIST_HAMMING);
  } else {
  }
}

std::vector<std::vector<ModelMatch>> FeatureIndex::match(const cv::Mat& frame_descriptors,
                                                         float ratio) const {
  std::vector<std::vector<ModelMatch>> out(static_cast<std::size_t>(models_));
  if (rows_ == 0 || frame_descriptors.empty()) return out;
  const int k = std::min(kNeighbours, rows_);
  cv::Mat indices, dists;
  if (lsh_) {
    lsh_->knnSearch(frame_descriptors, indices, dists, k, cv::flann::SearchParams(32));
  } else {
    const auto knn = nearest_neighbours(frame_descriptors, all_, k);
    indices = cv::Mat(frame_descriptors.rows, k, CV_32S, cv::Scalar(-1));
    dists = cv::Mat(frame_descriptors.rows, k, CV_32S, cv::Scalar(0));
    for (int q = 0; q < static_cast<int>(knn.size()); ++q) {
      for (int j = 0; j < k; ++j) {
        indices.at<int>(q, j) = knn[static_cast<std::size_t>(q)][static_cast<std::size_t>(j)].index;
        dists.at<int>(q, j) =
            knn[static_cast<std::size_t>(q)][static_cast<std::size_t>(j)].distance;
      }
    }
  }
  const bool float_dist = dists.type() == CV_32F;
  auto dist_at = [&](int q, int j) {
    return float_dist ? dists.at<float>(q, j) : static_cast<float>(dists.at<int>(q, j));
  };
  for (int q = 0; q < indices.rows; ++q) {
    const int best = indices.at<int>(q, 0);
    if (best < 0 || best >= rows_) continue;
    const Owner& owner = owners_[static_cast<std::size_t>(best)];
    const float best_dist = dist_at(q, 0);
    float rival = -1;
    for (int j = 1; j < k; ++j) {
      const int other = indices.at<int>(q, j);
      if (other < 0 || other >= rows_) break;
      const Owner& o = owners_[static_cast<std::size_t>(other)];
      const bool twin =
          o.model == owner.model &&
          std::hypot(o.ref_pt.x - owner.ref_pt.x, o.ref_pt.y - owner.ref_pt.y) < kSameSpotPixels;
      if (!twin) {
        rival = dist_at(q, j);
        break;
      }
    }
    // With no rival in reach the match stands on its distance alone.
    const bool distinct = rival < 0 ? best_dist < 40 : best_dist < ratio * rival;
    if (distinct) out[static_cast<std::size_t>(owner.model)].push_back({q, owner.ref_pt});
  }
  return out;
}

}  // namespace engine::cvx
