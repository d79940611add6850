#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/opencv/brightness_fit.h"
#include "engine/ar/opencv/frame_view.h"
#include "engine/ar/opencv/reference_model.h"

namespace engine::cvx {

// Depth of the flow pyramid when the guess may be far off.
constexpr int kFullFlowLevels = 3;

struct AlignResult {
  bool ok = false;
  cv::Matx33d h = cv::Matx33d::eye();  // reference level 0 -> working frame
  int inliers = 0;
  double correlation = 0.0;
  BrightnessFit lighting;  // how the frame's brightness followed the reference
};

// Refines a rough homography against the reference itself: the reference is drawn where the
// guess puts it, its textured points are followed into the frame by pyramidal optical flow
// (kept only when the flow back lands where it started) and the homography is fitted anew.
// Anchoring on the reference rather than on the previous frame is what keeps the estimate from
// drifting while an image is followed for a long time.
// `flow_levels` bounds how far off the guess may be (about 8 * 2^levels pixels). `streak` is
// the motion blur expected in the frame (working pixels, from end to end): the drawn reference
// is smeared the same way, so it still looks like the frame when the picture moves fast.
// `lighting`, when known (the last frame's), is tried when the frame's own fit fails.
AlignResult align_to_reference(const ReferenceModel& model, const cv::Matx33d& guess,
                               const FrameView& frame, int min_inliers,
                               int flow_levels = kFullFlowLevels, cv::Point2f streak = {},
                               const BrightnessFit* lighting = nullptr);

// Agreement of the frame, rectified through `h`, with the reference's thumbnail: normalised
// cross-correlation per cell of a grid, averaged over the better-agreeing half of the textured
// cells, so a picture half hidden behind a hand still agrees while a wrong picture or a wrong
// place agrees nowhere. 0 when too little of the picture lies inside the frame.
double correlation(const ReferenceModel& model, const cv::Matx33d& h, const FrameView& frame);

}  // namespace engine::cvx
