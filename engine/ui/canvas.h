#pragma once

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace engine {

// The root of a user-interface tree. Canvases are drawn above those with a lower sorting
// order, and touches reach them first. The canvas spans the screen: its reference resolution
// is 1080x1920 and it is scaled uniformly so that this reference fits the screen; the longer
// side then holds more canvas units.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  int sorting_order() const { return sorting_order_; }
  void set_sorting_order(int order) { sorting_order_ = order; }

  // Canvas size in canvas units for the current screen.
  static Vec2 size();
  // Screen pixels per canvas unit for the current screen.
  static float scale_factor();
  // The same for a given screen size in pixels.
  static Vec2 size_for_screen(int width, int height);
  static float scale_factor_for_screen(int width, int height);

  // Screen size used when no platform is running (tests without one, tools).
  static void set_fallback_screen(int width, int height);

 private:
  int sorting_order_ = 0;
};

}  // namespace engine
