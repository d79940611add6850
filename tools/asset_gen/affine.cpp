/*
 * Builds, chains and inverts the maps that place shapes on a picture.
 */
#include "tools/asset_gen/affine.h"

#include <cmath>

namespace asset_gen {

Affine Affine::rotate(float radians) {
  const float cs = std::cos(radians);
  const float sn = std::sin(radians);
  return {cs, sn, -sn, cs, 0, 0};
}

Affine Affine::rotate_about(float radians, Vec2 centre) {
  return translate(-centre.x, -centre.y).then(rotate(radians)).then(translate(centre.x, centre.y));
}

// This map's offset passes through n: scale(3) then translate(5, 5) keeps 5, the reverse gives 15.
Affine Affine::then(const Affine& n) const {
  return {n.a * a + n.c * b, n.b * a + n.d * b,       n.a * c + n.c * d,
          n.b * c + n.d * d, n.a * e + n.c * f + n.e, n.b * e + n.d * f + n.f};
}

Affine Affine::inverse() const {
  const float det = a * d - b * c;
  // A map that flattens everything has no inverse; the identity is returned instead.
  if (std::fabs(det) < 1e-12f) return {};
  const float id = 1.0f / det;
  const float ia = d * id, ib = -b * id, ic = -c * id, idd = a * id;
  return {ia, ib, ic, idd, -(ia * e + ic * f), -(ib * e + idd * f)};
}

// The root of the area factor: scale(4, 1) gives 2.
float Affine::mean_scale() const {
  return std::sqrt(std::fabs(a * d - b * c));
}

}  // namespace asset_gen
