#pragma once

#include <array>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include "engine/ar/camera_frame.h"
#include "engine/ar/reference_image_library.h"
#include "engine/core/vec2.h"

namespace bench {

// The yardstick: the textbook detector that matches every frame afresh against every
// reference (ORB, brute-force ratio test, RANSAC homography), with no tracking between frames.
class OrbReferenceDetector {
 public:
  struct Found {
    int index;
    std::array<engine::Vec2, 4> corners;
  };
  explicit OrbReferenceDetector(const engine::ReferenceImageLibrary& library);
  std::vector<Found> detect(const engine::CameraFrame& frame);

 private:
  struct Model {
    cv::Size size;
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
  };
  std::vector<Model> models_;
  cv::Ptr<cv::ORB> orb_;
};

}  // namespace bench
