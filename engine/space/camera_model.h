#pragma once

#include <optional>

#include "engine/ar/camera_intrinsics.h"
#include "engine/core/vec2.h"
#include "engine/core/vec3.h"

namespace engine {

// The pinhole camera that filmed the picture, with the tracker's own intrinsics, so that a
// point at a tracked image's pose lands on the very pixel where the tracker saw it. World space
// of an AR scene is the camera's space: x right, y down the frame, z out of the lens, metres.
struct CameraModel {
  CameraIntrinsics intrinsics = CameraIntrinsics::for_frame(640, 480);
  int width = 640;  // frame size in pixels
  int height = 480;
  float near_plane = 0.01f;

  static CameraModel for_frame(const CameraIntrinsics& intrinsics, int width, int height);

  // Frame pixel of a camera-space point; none when it lies behind the near plane.
  std::optional<Vec2> project(Vec3 point) const;
  // The line of sight through a frame pixel, scaled so that its z is 1.
  Vec3 ray(Vec2 pixel) const;
};

}  // namespace engine
