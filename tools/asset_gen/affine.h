#pragma once

#include "tools/asset_gen/vec2.h"

namespace asset_gen {

// A 2D affine map x' = a*x + c*y + e, y' = b*x + d*y + f. Composition reads left to right in
// the order the calls are written: `t.then(u)` applies t first, then u.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine scale(float s) { return scale(s, s); }
  static Affine rotate(float radians);
  // Rotation about a point, the usual way to tilt one element of a composition.
  static Affine rotate_about(float radians, Vec2 centre);

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Affine then(const Affine& next) const;
  Affine inverse() const;
  // How much lengths grow on average; used to size flattening and gradient radii.
  float mean_scale() const;
};

}  // namespace asset_gen
