/*
 * Pairs a press with the next release and logs one of four directions from the normalized vector
 * between them.
 */
#include "shell/new_swipe.h"

#include "engine/log/log.h"
#include "engine/ui/input.h"

namespace shell {

void NewSwipe::Swipe() {
  if (!engine::Input::exists()) return;
  const engine::Input& input = engine::Input::current();
  if (input.pointer_pressed_this_frame()) firstPressPos = input.pointer_position();
  if (!input.pointer_released_this_frame()) return;
  secondPressPos = input.pointer_position();
  currentSwipe = (secondPressPos - firstPressPos).normalized();
  const float x = currentSwipe.x;
  const float y = currentSwipe.y;
  // On a unit vector this band means within 30 degrees of vertical: a drag of (30, 100) becomes
  // about (0.29, 0.96) and logs up, while (100, 100) becomes 0.71 on both axes and logs nothing.
  const bool straightX = -0.5f < x && x < 0.5f;
  const bool straightY = -0.5f < y && y < 0.5f;
  if (y > 0 && straightX) {
    engine::log::info("up swipe");
  } else if (y < 0 && straightX) {
    engine::log::info("down swipe");
  } else if (x < 0 && straightY) {
    engine::log::info("left swipe");
  } else if (x > 0 && straightY) {
    engine::log::info("right swipe");
  }
}

}  // namespace shell
