#pragma once

#include <cstdint>

namespace asset_gen {

// A straight (not premultiplied) colour with components in 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;

  static constexpr Rgba hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
  }
  Rgba with_alpha(float alpha) const { return {r, g, b, alpha}; }
  // Towards white (t > 0) or black (t < 0), the flat-art way of shading.
  Rgba shade(float t) const;
};

Rgba mix(Rgba x, Rgba y, float t);

}  // namespace asset_gen
