#include "engine/ar/opencv/feature_index.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/ar/opencv/hamming_matcher.h"

namespace engine::cvx {
namespace {

constexpr int kNeighbours = 4;
// Tilted-view learning stores the same spot several times; such twins are not rivals.
constexpr float kSameSpotPixels = 6.0f;
// A frame feature votes only when its nearest descriptor is this close (of 256 bits): unrelated
// descriptors differ in about half their bits, and even the nearest of a hundred thousand of
// them is rarely this close, while a true match usually is.
constexpr int kVoteDistance = 64;

bool is_wanted(const std::vector<bool>& wanted, int m) {
  return wanted.empty() || m >= static_cast<int>(wanted.size()) ||
         wanted[static_cast<std::size_t>(m)];
}

}  // namespace

int FeatureIndex::vote_features(int count, int reference_features) {
  if (count <= kShortlist) return 0;
  return std::clamp(kVoteRows / count, kMinVoteRowsPerReference,
                    std::max(kMinVoteRowsPerReference, reference_features));
}

void FeatureIndex::build(const std::vector<ReferenceModel>& models) {
  owners_.clear();
  first_row_.assign(models.size() + 1, 0);
  per_model_.assign(models.size(), cv::Mat());
  vote_model_.clear();
  usable_ = static_cast<int>(
      std::count_if(models.begin(), models.end(), [](const auto& m) { return m.usable(); }));
  all_ = {};
  vote_ = {};
  std::vector<cv::Mat> parts, vote_parts;
  for (std::size_t m = 0; m < models.size(); ++m) {
    first_row_[m] = static_cast<int>(owners_.size());
    if (!models[m].usable()) continue;
    const ReferenceModel& model = models[m];
    per_model_[m] = model.descriptors;
    for (const auto& p : model.keypoints) owners_.push_back({static_cast<int>(m), p});
    if (!votes()) {
      parts.push_back(model.descriptors);
      continue;
    }
    // A picture learnt without vote descriptors votes with all of its own.
    const cv::Mat& voters =
        model.vote_descriptors.empty() ? model.descriptors : model.vote_descriptors;
    vote_parts.push_back(voters);
    vote_model_.insert(vote_model_.end(), static_cast<std::size_t>(voters.rows),
                       static_cast<int>(m));
  }
  first_row_[models.size()] = static_cast<int>(owners_.size());
  models_ = static_cast<int>(models.size());
  rows_ = static_cast<int>(owners_.size());
  cv::Mat rows;
  if (!parts.empty()) {
    cv::vconcat(parts, rows);
    all_ = DescriptorBlocks(rows);
  }
  if (!vote_parts.empty()) {
    cv::vconcat(vote_parts, rows);
    vote_ = DescriptorBlocks(rows);
  }
}

std::vector<int> FeatureIndex::shortlist(const cv::Mat& voters,
                                         const std::vector<bool>& wanted) const {
  std::vector<int> chosen;
  if (rows_ == 0) return chosen;
  if (!votes()) {
    // Every reference, wanted or not: one already tracked elsewhere still stands as a rival.
    for (int m = 0; m < models_; ++m) {
      if (!per_model_[static_cast<std::size_t>(m)].empty()) chosen.push_back(m);
    }
    return chosen;
  }
  std::vector<int> votes(static_cast<std::size_t>(models_), 0);
  for (const Neighbours& n : nearest_neighbours(voters, vote_, 1)) {
    if (n[0].index < 0 || n[0].distance >= kVoteDistance) continue;
    ++votes[static_cast<std::size_t>(vote_model_[static_cast<std::size_t>(n[0].index)])];
  }
  for (int m = 0; m < models_; ++m) {
    if (votes[static_cast<std::size_t>(m)] > 0 && is_wanted(wanted, m)) chosen.push_back(m);
  }
  // Ties go to the lower index, so the same frame always gives the same list.
  std::stable_sort(chosen.begin(), chosen.end(), [&](int a, int b) {
    return votes[static_cast<std::size_t>(a)] > votes[static_cast<std::size_t>(b)];
  });
  if (static_cast<int>(chosen.size()) > kShortlist) chosen.resize(kShortlist);
  return chosen;
}

std::vector<std::vector<ModelMatch>> FeatureIndex::match(const cv::Mat& frame_descriptors,
                                                         float ratio,
                                                         const std::vector<bool>& wanted,
                                                         const cv::Mat& voters) const {
  if (rows_ == 0 || frame_descriptors.empty()) {
    return std::vector<std::vector<ModelMatch>>(static_cast<std::size_t>(models_));
  }
  return match_models(frame_descriptors, ratio,
                      shortlist(voters.empty() ? frame_descriptors : voters, wanted));
}

std::vector<std::vector<ModelMatch>> FeatureIndex::match_models(
    const cv::Mat& frame_descriptors, float ratio, const std::vector<int>& models) const {
  std::vector<std::vector<ModelMatch>> out(static_cast<std::size_t>(models_));
  if (models.empty()) return out;
  // The whole library is searched from the index built once; a shortlist is gathered anew.
  const bool everything = !all_.empty() && static_cast<int>(models.size()) == usable_;
  std::vector<int> row_of;  // row searched -> row of owners_
  DescriptorBlocks gathered;
  if (!everything) {
    std::vector<cv::Mat> parts;
    for (int m : models) {
      parts.push_back(per_model_[static_cast<std::size_t>(m)]);
      const int from = first_row_[static_cast<std::size_t>(m)];
      const int to = first_row_[static_cast<std::size_t>(m) + 1];
      for (int r = from; r < to; ++r) row_of.push_back(r);
    }
    cv::Mat rows;
    cv::vconcat(parts, rows);
    gathered = DescriptorBlocks(rows);
  }
  const DescriptorBlocks& searched = everything ? all_ : gathered;
  const auto owner_of = [&](int row) -> const Owner& {
    return owners_[static_cast<std::size_t>(everything ? row
                                                       : row_of[static_cast<std::size_t>(row)])];
  };
  const int k = std::min(kNeighbours, searched.rows());
  const auto knn = nearest_neighbours(frame_descriptors, searched, k);
  for (std::size_t q = 0; q < knn.size(); ++q) {
    const Neighbours& n = knn[q];
    if (n[0].index < 0 || n[0].index >= searched.rows()) continue;
    const Owner& owner = owner_of(n[0].index);
    int rival = -1;
    for (int j = 1; j < k; ++j) {
      const int other = n[static_cast<std::size_t>(j)].index;
      if (other < 0) break;
      const Owner& o = owner_of(other);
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
