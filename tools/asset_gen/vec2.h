/*
 * A plain 2D float vector passed by value, with the small arithmetic that geometry code needs.
 */
#pragma once

#include <cmath>

namespace asset_gen {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  float length() const { return std::sqrt(x * x + y * y); }
  // A zero vector stays zero instead of being divided by its length.
  Vec2 normalized() const {
    const float l = length();
    return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
  }
  // A quarter turn that keeps the length: (1, 0) becomes (0, 1).
  constexpr Vec2 perp() const { return {-y, x}; }
};

constexpr float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
// t is not clamped, so values outside 0..1 extrapolate past a or b.
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}

inline constexpr float kPi = 3.14159265358979f;

}  // namespace asset_gen
