#pragma once

// Back-end header of engine_ar (OpenCV types); never included above the engine.

#include <array>

#include "engine/ar/camera_intrinsics.h"
#include "engine/ar/image_pose.h"
#include "engine/core/vec2.h"

namespace engine::cvx {

// Pose of a flat picture of the given printed size whose corners (top-left, top-right,
// bottom-right, bottom-left) are seen at `corners`. Falls back to a picture facing the camera
// at the distance its apparent width implies when the solver cannot decide.
ImagePose pose_from_corners(const std::array<Vec2, 4>& corners, const CameraIntrinsics& k,
                            float width, float height);

// Rotation matrix (row-major) to a unit quaternion.
Quat quat_from_matrix(const double m[9]);

}  // namespace engine::cvx
