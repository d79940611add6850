#pragma once

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace shell {

// Names the direction of each press-and-release gesture in the log; it moves nothing.
class NewSwipe : public engine::Component {
 public:
  engine::Vec2 firstPressPos{};
  engine::Vec2 secondPressPos{};
  engine::Vec2 currentSwipe{};

  void Swipe();

 protected:
  void on_update() override { Swipe(); }
};

}  // namespace shell
