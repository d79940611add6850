#pragma once

#include <optional>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class RectTransform;

// Something drawn in its object's rectangle: the common part of images and labels.
class Graphic : public Component {
 public:
  Color color = Color::white();
  // A touch target: touches over it stop here (and go to the handlers above it).
  bool catches_touches = true;

  // Looks applied on top of `color` by buttons and toggles; builders leave them alone.
  Color state_tint = Color::white();  // multiplies the colour
  float state_grey = 0;               // 0 = as is, 1 = the disabled grey at 60% alpha
  std::optional<Color> state_color;   // replaces the colour (a fixed disabled swatch)

  // The colour this graphic is drawn with before group alpha.
  Color drawn_color() const;
  RectTransform* rect_transform() const;
};

}  // namespace engine
