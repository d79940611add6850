#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/feature_tracker_options.h"
#include "engine/ar/opencv/feature_index.h"
#include "engine/ar/opencv/frame_view.h"
#include "engine/ar/opencv/orb_features.h"
#include "engine/ar/opencv/reference_model.h"
#include "engine/ar/opencv/template_aligner.h"

namespace engine::cvx {

struct Detection {
  int model = -1;
  AlignResult fit;
};

// Finds references anywhere in a frame: binary features on a reduced copy, a ratio-tested
// search of all references at once, a RANSAC homography per candidate with sanity checks, then
// fine alignment and a correlation check against the reference itself.
class ImageDetector {
 public:
  ImageDetector(const std::vector<ReferenceModel>& models, const FeatureTrackerOptions& options);

  // `wanted[m]` false skips model m; `mask` (working size, may be empty) marks where to look.
  std::vector<Detection> detect(const FrameView& frame, const std::vector<bool>& wanted,
                                const cv::Mat& mask);

 private:
  const std::vector<ReferenceModel>& models_;
  FeatureTrackerOptions options_;
  OrbFeatures features_;
  FeatureIndex index_;
};

}  // namespace engine::cvx
