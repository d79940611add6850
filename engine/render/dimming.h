#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/render/pixel_view.h"

namespace engine {

// What translucent flat fills over the whole surface (a modal's backdrop), drawn later in the
// frame, do to every colour under them: c -> c * keep + lift. Source-over blending is affine
// in the colour underneath, so drawing each colour already dimmed gives the pixels the
// backdrop would have given, without blending the backdrop over the whole surface.
struct Dimming {
  float keep = 1;             // share of the colour that stays
  float lift[3] = {0, 0, 0};  // added per channel, 0..255

  bool none() const { return keep == 1 && lift[0] == 0 && lift[1] == 0 && lift[2] == 0; }

  // The dimming of colours drawn under a fill of `c` at weight `a` (0..255) that is itself
  // under this one.
  Dimming beneath(Rgba8 c, unsigned a) const {
    const float w = static_cast<float>(std::min(a, 255u)) / 255.0f;
    const std::uint8_t ch[3] = {c.r, c.g, c.b};
    Dimming d;
    d.keep = (1 - w) * keep;
    for (int k = 0; k < 3; ++k) d.lift[k] = static_cast<float>(ch[k]) * w * keep + lift[k];
    return d;
  }

  // Alpha is a weight, not a colour: it stays.
  Rgba8 apply(Rgba8 c) const {
    if (none()) return c;
    auto f = [this](std::uint8_t v, int k) {
      return static_cast<std::uint8_t>(
          std::clamp(static_cast<float>(v) * keep + lift[k] + 0.5f, 0.0f, 255.0f));
    };
    return {f(c.r, 0), f(c.g, 1), f(c.b, 2), c.a};
  }
};

}  // namespace engine
