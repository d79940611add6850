#pragma once

namespace engine {

// Pixel layouts a camera frame may arrive in; both are 8 bits per channel, rows packed.
enum class PixelFormat { Bgr8, Gray8 };

inline int bytes_per_pixel(PixelFormat format) {
  return format == PixelFormat::Bgr8 ? 3 : 1;
}

}  // namespace engine
