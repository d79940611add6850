/*
 * A plain two-float vector with component-wise arithmetic and linear interpolation.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Lengths up to 1e-6 give the zero vector, which avoids dividing by zero; (3, 4) gives (0.6,
  // 0.8).
  Vec2 normalized() const {
    float l = length();
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
};

inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}

}  // namespace engine
