#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include "engine/ar/opencv/descriptor_blocks.h"
#include "engine/ar/opencv/reference_model.h"

namespace engine::cvx {

struct ModelMatch {
  int frame_index;     // row in the frame's descriptors
  cv::Point2f ref_pt;  // level-0 reference coordinates
};

// All references' descriptors, searched exhaustively in two stages. A small library is matched
// as one set. In a large one, every frame feature first votes for the reference its nearest
// descriptor belongs to, among a few vote descriptors learnt for each reference, and only the
// most-voted references are then matched with all their descriptors: the ratio test meets the
// features of the few pictures that may be in view rather than the near misses of a thousand
// others, which would otherwise reject most true matches, and the vote costs a fraction of a
// full search. (Locality-sensitive hashing was tried for large libraries and was far slower on
// these descriptors: their bits are correlated, so hash buckets grow huge.)
class FeatureIndex {
 public:
  // Libraries of at most this many usable references are matched without a vote.
  static constexpr int kShortlist = 16;
  // Vote descriptors to learn per reference for a library of `count`: about this many over the
  // whole library, and no fewer than the minimum per reference; none for a small library.
  static constexpr int kVoteRows = 150000;
  static constexpr int kMinVoteRowsPerReference = 150;
  static int vote_features(int count, int reference_features);

  void build(const std::vector<ReferenceModel>& models);
  // Matches that pass the ratio test, grouped by model (one vector per model). In a large
  // library, `voters` (frame descriptors; all of them when empty) vote for the shortlist, and
  // models whose `wanted` entry is false are not shortlisted (an empty `wanted` wants all).
  std::vector<std::vector<ModelMatch>> match(const cv::Mat& frame_descriptors, float ratio,
                                             const std::vector<bool>& wanted = {},
                                             const cv::Mat& voters = {}) const;
  // The models matched for frames with these voting descriptors: the most-voted wanted ones,
  // most-voted first; every usable model, in order, for a small library.
  std::vector<int> shortlist(const cv::Mat& voters, const std::vector<bool>& wanted = {}) const;
  // Whether the library is large enough to be voted on.
  bool votes() const { return usable_ > kShortlist; }
  bool empty() const { return rows_ == 0; }

 private:
  struct Owner {
    int model;
    cv::Point2f ref_pt;
  };
  std::vector<std::vector<ModelMatch>> match_models(const cv::Mat& frame_descriptors, float ratio,
                                                    const std::vector<int>& models) const;

  std::vector<Owner> owners_;
  std::vector<int> first_row_;      // per model, its first row in owners_
  std::vector<cv::Mat> per_model_;  // per model, its descriptors (empty when unusable)
  DescriptorBlocks all_;            // every row of owners_, for a small library
  DescriptorBlocks vote_;           // the rows voted on, for a large library
  std::vector<int> vote_model_;     // model of each row of vote_
  int rows_ = 0;
  int models_ = 0;
  int usable_ = 0;
};

}  // namespace engine::cvx
