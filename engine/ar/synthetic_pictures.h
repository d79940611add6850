#pragma once

#include <cstdint>

#include "engine/ar/camera_frame.h"

namespace engine {

// Deterministic stand-in pictures: the same seed always gives the same pixels. Used where no
// authored art is at hand (tests, benchmarks, the virtual camera's default backdrop).

// A busy, high-contrast print: shapes, lettering and grain, rich in corners to recognise.
CameraFrame make_textured_picture(std::uint32_t seed, int width, int height);
// A cluttered scene to put pictures in front of: softer shapes, gradients and lettering.
CameraFrame make_backdrop(std::uint32_t seed, int width, int height);

}  // namespace engine
