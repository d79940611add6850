#pragma once

#include "engine/core/component.h"
#include "engine/ui/text_layout.h"

namespace engine {

struct Padding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

// Stacks the active children top to bottom inside the padding, `spacing` apart. Children are
// re-anchored to the top-left corner; their widths (and heights) are set when controlled.
class VerticalLayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  HorizontalAlign child_alignment = HorizontalAlign::Center;
  VerticalAlign block_alignment = VerticalAlign::Top;
  bool control_child_width = true;
  bool control_child_height = true;
  bool child_force_expand_width = true;
  bool child_force_expand_height = false;

  // Lays the children out in the object's current rectangle.
  void arrange();
  float preferred_height() const;
  float preferred_width() const;
};

}  // namespace engine
