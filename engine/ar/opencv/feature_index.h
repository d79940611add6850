#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <memory>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/flann.hpp>

#include "engine/ar/opencv/reference_model.h"

namespace engine::cvx {

struct ModelMatch {
  int frame_index;     // row in the frame's descriptors
  cv::Point2f ref_pt;  // level-0 reference coordinates
};

// All references' descriptors in one searchable set. Small libraries are searched exhaustively;
// large ones through locality-sensitive hashing, which keeps a search over a thousand pictures
// affordable at the price of a few missed matches.
class FeatureIndex {
 public:
  void build(const std::vector<ReferenceModel>& models);
  // Matches that pass the ratio test, grouped by model (one vector per model).
  std::vector<std::vector<ModelMatch>> match(const cv::Mat& frame_descriptors, float ratio) const;
  bool empty() const { return rows_ == 0; }
  bool hashed() const { return lsh_ != nullptr; }

  static constexpr int kHashAboveRows = 60000;

 private:
  struct Owner {
    int model;
    cv::Point2f ref_pt;
  };
  std::vector<Owner> owners_;
  cv::Mat all_;
  int rows_ = 0;
  int models_ = 0;
  std::unique_ptr<cv::flann::Index> lsh_;
};

}  // namespace engine::cvx
