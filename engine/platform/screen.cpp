/*
 * Stores a new screen size only when both numbers are positive, so a refused call changes neither
 * the width nor the height.
 */
#include "engine/platform/screen.h"

#include <string>

#include "engine/log/log.h"

namespace engine {

void Screen::set_size(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::warning("Screen: ignoring size " + std::to_string(width) + "x" + std::to_string(height) +
                 ", keeping " + std::to_string(width_) + "x" + std::to_string(height_));
    return;
  }
  width_ = width;
  height_ = height;
}

}  // namespace engine
