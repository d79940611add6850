#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/color.h"
#include "engine/render/pixel_view.h"

namespace engine {

// A user-interface colour as the bytes the painter blends.
inline Rgba8 to_rgba8(const Color& c) {
  auto channel = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace engine
