#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/opencv/brightness_fit.h"
#include "engine/ar/opencv/plane_geometry.h"
#include "engine/ar/tracked_image.h"

namespace engine::cvx {

// What the tracker remembers about one reference between frames.
struct TargetTrack {
  TrackingState state = TrackingState::None;    // None: not reported at present
  cv::Matx33d h = cv::Matx33d::eye();           // reference level 0 -> working frame
  cv::Matx33d previous_h = cv::Matx33d::eye();  // one frame earlier, while tracking throughout
  bool has_previous = false;
  double correlation = 0.0;
  BrightnessFit lighting;  // of the last fit; light changes little from frame to frame
  int lost_frames = 0;
  bool found_this_frame = false;
  bool newly_added = false;
  Quad shown{};  // corners last reported, caller pixels
  bool has_shown = false;
  TrackedImage last;
};

}  // namespace engine::cvx
