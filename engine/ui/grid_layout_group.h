#pragma once

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace engine {

// Places the active children in rows of `columns` cells of `cell_size`, left to right and top
// to bottom, centred in the object's rectangle. Every `group_columns` columns the gap between
// cells grows by `group_spacing`, so cells can read as pairs (or larger groups) in a row.
class GridLayoutGroup : public Component {
 public:
  Vec2 cell_size{100, 100};
  Vec2 spacing{0, 0};
  int columns = 1;
  int group_columns = 1;
  float group_spacing = 0;

  void arrange();
  float preferred_width() const;
  float preferred_height() const;

 private:
  float column_x(int column) const;
};

}  // namespace engine
