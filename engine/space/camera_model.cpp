/*
 * Maps camera-space points to frame pixels and back to sight lines; ray() undoes project() up to
 * depth, so any point along a pixel's ray beyond the near plane lands on that pixel.
 */
#include "engine/space/camera_model.h"

namespace engine {

CameraModel CameraModel::for_frame(const CameraIntrinsics& intrinsics, int width, int height) {
  CameraModel m;
  // Raised to at least 1 first, since the fallback intrinsics are built from these sizes.
  m.width = width > 0 ? width : 1;
  m.height = height > 0 ? height : 1;
  m.intrinsics = intrinsics.valid() ? intrinsics : CameraIntrinsics::for_frame(m.width, m.height);
  return m;
}

std::optional<Vec2> CameraModel::project(Vec3 p) const {
  if (p.z < near_plane) return std::nullopt;
  return Vec2{intrinsics.fx * p.x / p.z + intrinsics.cx, intrinsics.fy * p.y / p.z + intrinsics.cy};
}

Vec3 CameraModel::ray(Vec2 pixel) const {
  return {(pixel.x - intrinsics.cx) / intrinsics.fx, (pixel.y - intrinsics.cy) / intrinsics.fy, 1};
}

}  // namespace engine
