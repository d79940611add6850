#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include "engine/ar/feature_tracker_options.h"
#include "engine/ar/reference_image.h"

namespace engine::cvx {

// Everything the tracker precomputes about one reference picture. Coordinates are in pixels
// of pyramid level 0 (the picture itself, reduced when very large).
struct ReferenceModel {
  std::string name;
  cv::Size size;
  std::vector<cv::Mat> pyramid;  // grey; level k is 2^-k of level 0
  // Well-textured points for fine alignment, chosen on each pyramid level.
  std::vector<std::vector<cv::Point2f>> refine_points;
  cv::Mat thumbnail;  // CV_32F, lightly blurred, longest side kThumbnailSide
  double thumbnail_scale = 1.0;
  std::vector<cv::Point2f> keypoints;  // one per descriptor row
  cv::Mat descriptors;
  // A few features learnt on their own, with which the picture is voted for in a large
  // library; empty when not asked for.
  cv::Mat vote_descriptors;

  bool usable() const { return !pyramid.empty() && !descriptors.empty(); }
  // The pyramid level to draw the picture from where one of its level-0 pixels covers `scale`
  // frame pixels: the finest level no denser than the frame, so drawing it never aliases.
  int level_for(double scale) const {
    if (scale >= 1.0 || pyramid.empty()) return 0;
    const int k = static_cast<int>(std::floor(std::log2(1.0 / scale)));
    return std::clamp(k, 0, static_cast<int>(pyramid.size()) - 1);
  }
  static constexpr int kThumbnailSide = 64;
};

// Fails (an unusable model, logged) for blank or featureless pictures. `vote_features` > 0 also
// learns that many vote descriptors.
ReferenceModel build_reference_model(const ReferenceImage& image,
                                     const FeatureTrackerOptions& options, cv::ORB& orb,
                                     int vote_features = 0);

}  // namespace engine::cvx
