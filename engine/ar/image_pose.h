#pragma once

#include "engine/core/quat.h"
#include "engine/core/vec3.h"

namespace engine {

// Where a tracked image lies in camera space, in metres. Camera axes follow the pinhole model:
// x to the right of the frame, y down the frame, z forward out of the lens. The image's own
// axes: origin at its centre, x along its top edge to the right, y down its left edge, z into
// the printed surface (away from a viewer facing it). `rotation` turns image axes into camera
// axes, so a poster facing the camera squarely has the identity rotation.
struct ImagePose {
  Vec3 position;
  Quat rotation;
};

}  // namespace engine
