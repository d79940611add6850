#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace engine {

// A soft shadow under the Image on the same object: a blurred copy of its rounded rectangle
// in `color`, offset and grown by `spread`. Drawn just before the object's graphics.
class Shadow : public Component {
 public:
  Color color{0, 0, 0, 0.35f};
  Vec2 offset{0, -16};
  float blur = 32;   // width of the soft edge, canvas units
  float spread = 0;  // grows the shape before blurring
};

}  // namespace engine
