#pragma once

#include <array>
#include <vector>

#include "engine/ar/camera_frame.h"
#include "engine/core/vec2.h"

namespace bench {

// What a real phone camera does to a picture, applied after the virtual camera draws it.
struct FrameEffects {
  float gain = 1.0f;                   // brightness factor
  float blur_sigma = 0.0f;             // defocus, pixels
  engine::Vec2 motion{};               // motion blur streak, pixels
  int jpeg_quality = 0;                // 0: no compression
  float noise_sigma = 2.0f;            // sensor noise, grey levels
  std::vector<engine::Vec2> occluder;  // polygon in front of everything (a hand, a passer-by)
};

void apply_effects(engine::CameraFrame& frame, const FrameEffects& effects, unsigned seed);
// Share of the quadrilateral's area that the occluder hides (sampled).
float occluded_share(const std::array<engine::Vec2, 4>& quad,
                     const std::vector<engine::Vec2>& occluder);

}  // namespace bench
