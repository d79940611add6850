#pragma once

#include <cmath>

#include "engine/core/vec3.h"

namespace engine {

// Unit quaternion for rotations; w is the scalar part.
struct Quat {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  bool operator==(const Quat&) const = default;

  Quat operator*(const Quat& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vec3 rotate(Vec3 v) const {
    Quat p{v.x, v.y, v.z, 0};
    Quat r = (*this) * p * Quat{-x, -y, -z, w};
    return {r.x, r.y, r.z};
  }
  float dot(const Quat& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
  Quat normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  static Quat from_euler_degrees(float ex, float ey, float ez);
  static Quat axis_angle(Vec3 axis, float degrees);
  // Angle between two rotations, in degrees.
  static float angle_degrees(const Quat& a, const Quat& b);
};

// Normalised linear interpolation along the shorter arc.
Quat nlerp(const Quat& a, const Quat& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);

}  // namespace engine
