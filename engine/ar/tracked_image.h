#pragma once

#include <array>
#include <string>

#include "engine/ar/image_pose.h"
#include "engine/ar/tracking_state.h"
#include "engine/core/vec2.h"

namespace engine {

// One reference image as the tracker currently sees it. `corners` are in frame pixels, in the
// order top-left, top-right, bottom-right, bottom-left of the reference image.
struct TrackedImage {
  std::string reference_name;
  ImagePose pose;
  std::array<Vec2, 4> corners{};
  TrackingState state = TrackingState::None;
};

}  // namespace engine
