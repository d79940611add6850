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

// All references' descriptors in one set, searched exhaustively. (Locality-sensitive hashing
// was tried for large libraries and was far slower on these descriptors: their bits are
// correlated, so hash buckets grow huge.)
class FeatureIndex {
 public:
  void build(const std::vector<ReferenceModel>& models);
  // Matches that pass the ratio test, grouped by model (one vector per model).
  std::vector<std::vector<ModelMatch>> match(const cv::Mat& frame_descriptors, float ratio) const;
  bool empty() const { return rows_ == 0; }

 private:
  struct Owner {
    int model;
    cv::Point2f ref_pt;
  };
  std::vector<Owner> owners_;
  DescriptorBlocks all_;
  int rows_ = 0;
  int models_ = 0;
};

}  // namespace engine::cvx
