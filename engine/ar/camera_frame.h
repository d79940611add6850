#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ar/pixel_format.h"

namespace engine {

// One camera image, rows packed with no padding. `timestamp` is in seconds on the source's clock.
struct CameraFrame {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Bgr8;
  std::vector<std::uint8_t> pixels;
  double timestamp = 0.0;

  bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  // A frame whose buffer does not match its declared size is refused by every consumer.
  bool valid() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                static_cast<std::size_t>(bytes_per_pixel(format));
  }
};

}  // namespace engine
