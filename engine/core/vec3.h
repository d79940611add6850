/*
 * A plain three-float vector with component-wise arithmetic, interpolation and the dot and cross
 * products.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Scales each axis separately; use dot for the scalar product.
  Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  static Vec3 one() { return {1, 1, 1}; }
};

inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

inline float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Order matters: swapping the arguments negates the result. X cross Y gives (0, 0, 1).
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace engine
