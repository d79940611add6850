#pragma once

namespace engine {

class RectTransform;

// Layout of groups and size fitters. The renderer and the touch router rebuild every canvas
// each frame; code that reads sizes right after changing content rebuilds at once.
class LayoutRebuilder {
 public:
  // Widths first (top down), then heights, so that wrapped text knows its width.
  static void rebuild_immediate(RectTransform& root);

  // Sizes that a layout reads for one object: a LayoutElement's override, else a layout
  // group's or a label's preferred size, else the object's current size.
  static float preferred_width(const RectTransform& rt);
  static float preferred_height(const RectTransform& rt);
  static float min_height(const RectTransform& rt);
};

}  // namespace engine
