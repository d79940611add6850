#pragma once

#include "engine/core/component.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

// Places the active children left to right inside the padding, `spacing` apart, each at its
// own size (a row of pictures, a row of columns). Children are re-anchored to the left edge
// and aligned vertically by `child_alignment`; the whole row is placed by `block_alignment`.
class HorizontalLayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  VerticalAlign child_alignment = VerticalAlign::Middle;
  HorizontalAlign block_alignment = HorizontalAlign::Center;
  // Each child takes the row's inner height (carousel pages) instead of keeping its own.
  bool child_fill_height = false;

  void arrange();
  float preferred_width() const;
  float preferred_height() const;
};

}  // namespace engine
