#pragma once

#include "engine/platform/rect.h"
#include "engine/platform/screen_orientation.h"

namespace engine {

// The screen the game draws on: size in pixels, orientation and the safe area (the part free of
// notches and system bars). The desktop window and the headless harness set it; game code reads
// it.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  int width() const { return width_; }
  int height() const { return height_; }
  ScreenOrientation orientation() const { return orientation_; }
  Rect safe_area() const { return safe_area_; }

  // A size that is not positive is refused with a warning and the old size kept, because every
  // caller divides by it. The safe area is left alone: a platform reports both together.
  void set_size(int width, int height);
  void set_orientation(ScreenOrientation orientation) { orientation_ = orientation; }
  void set_safe_area(Rect area) { safe_area_ = area; }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  ScreenOrientation orientation_ = ScreenOrientation::Portrait;
  Rect safe_area_{0, 0, static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
};

}  // namespace engine
