#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <optional>

#include <opencv2/core.hpp>

#include "engine/ar/opencv/frame_view.h"
#include "engine/ar/opencv/reference_model.h"

namespace engine::cvx {

// Where the picture lies in the frame when it is within `radius` pixels of where `h` puts it
// but too far for the flow to reach from there, or too smeared for the flow to follow: the
// reference, drawn through `h` on a coarse level of the frame and smeared by `streak`, is
// slid over the frame around that place and compared pixel by pixel. A streak that wipes out
// the fine texture leaves the coarse one, and the picture's outline, for this to go by.
// `coarsest_level` bounds the frame level searched (a finer one is taken for a small picture).
// Returns the shift (working pixels) that best agrees, or nothing when none does.
std::optional<cv::Point2f> search_shift(const ReferenceModel& model, const cv::Matx33d& h,
                                        const FrameView& frame, float radius, cv::Point2f streak,
                                        int coarsest_level);

}  // namespace engine::cvx
