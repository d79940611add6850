/*
 * Sizes and places children in a fixed-cell grid. The preferred sizes measure the whole block, and
 * arranging uses them to centre it before placing each child by its index.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/layout_children.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float GridLayoutGroup::column_x(int column) const {
  // With cells of 100, spacing 10, pairs and group spacing 20, column 3 starts at 330 + 20 = 350.
  const int groups = group_columns > 0 ? column / group_columns : 0;
  return static_cast<float>(column) * (cell_size.x + spacing.x) +
         static_cast<float>(groups) * group_spacing;
}

float GridLayoutGroup::preferred_width() const {
  // Fewer children than columns narrow the block; with none it is still one cell wide.
  const int cols =
      std::max(1, std::min(columns, static_cast<int>(laid_out_children(object()).size())));
  return column_x(cols - 1) + cell_size.x;
}

float GridLayoutGroup::preferred_height() const {
  const int n = static_cast<int>(laid_out_children(object()).size());
  if (n == 0) return 0;
  // Rounds up: 7 children in 3 columns need 3 rows.
  const int rows = (n + std::max(1, columns) - 1) / std::max(1, columns);
  return static_cast<float>(rows) * cell_size.y + static_cast<float>(rows - 1) * spacing.y;
}

void GridLayoutGroup::arrange() {
  auto* self = object().get_component<RectTransform>();
  if (!self) return;
  const Vec2 size = self->size();
  const int cols = std::max(1, columns);
  const float left = (size.x - preferred_width()) / 2;
  const float top = (size.y - preferred_height()) / 2;
  int index = 0;
  for (RectTransform* c : laid_out_children(object())) {
    const int column = index % cols, row = index / cols;
    const float x = left + column_x(column);
    const float y = top + static_cast<float>(row) * (cell_size.y + spacing.y);
    c->anchor_min = c->anchor_max = {0, 1};
    c->size_delta = cell_size;
    // Offsets run from the top-left anchor with y negated; a first cell of 100 with a centred
    // pivot sits at (50, -50).
    c->anchored_position = {x + cell_size.x * c->pivot.x, -(y + cell_size.y * (1 - c->pivot.y))};
    ++index;
  }
}

}  // namespace engine
