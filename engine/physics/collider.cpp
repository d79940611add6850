/*
 * Turns each trigger area's local fields into a world-space shape, worked out afresh from the
 * owning object's transform on every call.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace engine {

WorldShape BoxTrigger::world_shape() const {
  const Vec3 s = object().world_scale();
  WorldShape w;
  w.kind = WorldShape::Kind::Box;
  w.centre = object().local_to_world(center);
  w.rotation = object().world_rotation();
  // Absolute values keep the half sizes positive under a mirrored scale: size 2 at scale -3 gives
  // 3.
  w.half_size = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                 std::fabs(size.z * s.z) * 0.5f};
  return w;
}

WorldShape SphereTrigger::world_shape() const {
  const Vec3 s = object().world_scale();
  WorldShape w;
  w.kind = WorldShape::Kind::Sphere;
  w.centre = object().local_to_world(center);
  w.radius = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return w;
}

}  // namespace engine
