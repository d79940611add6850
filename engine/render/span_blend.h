#pragma once

#include <cstdint>

#include "engine/render/pixel_view.h"

// Source-over blends of one run of RGBA8 surface pixels: the inner loops of every draw. They
// take four pixels a step with SSE2 where the compiler offers it, and agree with the exactly
// rounded blend to within one level.
namespace engine::span_blend {

// A flat colour at weight `a` (0..255) over `n` pixels.
void color(std::uint8_t* dst, int n, Rgba8 c, unsigned a);

// A flat colour whose weight at each pixel is a * coverage / 255 (text, anti-aliased edges).
void coverage(std::uint8_t* dst, int n, Rgba8 c, unsigned a, const std::uint8_t* coverage);

// Premultiplied RGBA8 source pixels, each channel first scaled by `scale`/255 (a tint and an
// alpha already combined; all 255 draws the source as it is). `lift`, when given, adds three
// colour values to every pixel in proportion to its alpha (a dimming's lift).
void premultiplied(std::uint8_t* dst, int n, const std::uint8_t* src, const std::uint8_t scale[4],
                   const std::uint8_t* lift = nullptr);

}  // namespace engine::span_blend
