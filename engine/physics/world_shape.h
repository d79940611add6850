#pragma once

#include "engine/core/quat.h"
#include "engine/core/vec3.h"

namespace engine {

// A trigger area as it lies in the world for one physics step: a turned box (centre, rotation,
// half sizes) or a sphere (centre, radius).
struct WorldShape {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Sphere;
  Vec3 centre;
  Quat rotation;
  Vec3 half_size;
  float radius = 0;
};

// Whether two areas share any point; touching faces count as overlapping.
bool overlaps(const WorldShape& a, const WorldShape& b);

}  // namespace engine
