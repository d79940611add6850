#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <functional>

#include <opencv2/core.hpp>

#include "engine/ar/feature_tracker_options.h"
#include "engine/ar/opencv/frame_view.h"
#include "engine/ar/opencv/reference_model.h"
#include "engine/ar/opencv/target_track.h"
#include "engine/ar/opencv/template_aligner.h"

namespace engine::cvx {

// Depth of the flow pyramid for a picture followed from its prediction.
constexpr int kFollowFlowLevels = 2;

// Follows tracked pictures from the last frame into the current one along their motion model. One
// per frame: `frame_streak` gives the streak the whole frame shows (measured on first use, zero
// when it shows none).
class TargetFollower {
 public:
  TargetFollower(const FrameView& frame, const FeatureTrackerOptions& options,
                 std::function<cv::Point2f()> frame_streak);

  // Where `t` should be in this frame: its last frame-to-frame move repeated, or where it was.
  static cv::Matx33d predicted(const TargetTrack& t);
  // The fit of `t` in this frame; it holds when ok and agreeing at least min_correlation.
  AlignResult follow(const ReferenceModel& model, const TargetTrack& t) const;
  bool agrees(const AlignResult& r) const;

 private:
  const FrameView& frame_;
  const FeatureTrackerOptions& options_;
  std::function<cv::Point2f()> frame_streak_;
};

}  // namespace engine::cvx
