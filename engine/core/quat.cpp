/*
 * Builds rotations from an axis or Euler angles, measures the angle between two, and blends them.
 * The blends and the angle treat q and -q as the same rotation, and slerp hands nearly equal
 * inputs to nlerp.
 */
#include "engine/core/quat.h"

#include <algorithm>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Quat Quat::axis_angle(Vec3 axis, float degrees) {
  float l = axis.length();
  // An axis with no length has no direction, so the result is the identity.
  if (l < 1e-9f) return {};
  float half = degrees * kDegToRad * 0.5f;
  // Dividing by the length here lets callers pass an axis that is not normalised.
  float s = std::sin(half) / l;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::from_euler_degrees(float ex, float ey, float ez) {
  // Applied z, then x, then y, so a yaw is always about the world's up axis.
  return axis_angle({0, 1, 0}, ey) * axis_angle({1, 0, 0}, ex) * axis_angle({0, 0, 1}, ez);
}

float Quat::angle_degrees(const Quat& a, const Quat& b) {
  // The dot product is the cosine of half the angle: rotations 90 degrees apart give 0.707.
  // Rounding can push it just past 1, where acos would return NaN.
  float d = std::min(1.0f, std::fabs(a.normalized().dot(b.normalized())));
  return 2.0f * std::acos(d) / kDegToRad;
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
  float sign = a.dot(b) < 0 ? -1.0f : 1.0f;
  Quat r{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
         a.w + (sign * b.w - a.w) * t};
  return r.normalized();
}

Quat slerp(const Quat& a, const Quat& b, float t) {
  float d = a.dot(b);
  Quat end = b;
  if (d < 0) {
    d = -d;
    end = {-b.x, -b.y, -b.z, -b.w};
  }
  // Near-equal inputs make sin(theta) approach zero, and the divisions below would lose precision.
  if (d > 0.9995f) return nlerp(a, end, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
              a.w * wa + end.w * wb}
      .normalized();
}

}  // namespace engine
