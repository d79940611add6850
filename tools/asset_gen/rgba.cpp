/*
 * Blends colours component by component; shade() is a mix() towards white or black that keeps the
 * alpha.
 */
#include "tools/asset_gen/rgba.h"

namespace asset_gen {

Rgba Rgba::shade(float t) const {
  const Rgba target = t >= 0 ? Rgba{1, 1, 1, a} : Rgba{0, 0, 0, a};
  return mix(*this, target, t >= 0 ? t : -t);
}

Rgba mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

}  // namespace asset_gen
