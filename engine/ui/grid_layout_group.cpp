#include "engine/ui/grid_layout_group.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

int laid_out_count(const SceneObject& o) {
  int n = 0;
  for (const auto& child : o.children()) {
    if (!child->active_self() || child->is_destroying() || !child->get_component<RectTransform>())
      continue;
    if (auto* e = child->get_component<LayoutElement>(); e && e->enabled() && e->ignore_layout)
      continue;
    ++n;
  }
  return n;
}

}  // namespace

float GridLayoutGroup::column_x(int column) const {
  const int groups = group_columns > 0 ? column / group_columns : 0;
  return static_cast<float>(column) * (cell_size.x + spacing.x) +
         static_cast<float>(groups) * group_spacing;
}

float GridLayoutGroup::preferred_width() const {
  const int cols = std::max(1, std::min(columns, laid_out_count(object())));
  return column_x(cols - 1) + cell_size.x;
}

float GridLayoutGroup::preferred_height() const {
  const int n = laid_out_count(object());
  if (n == 0) return 0;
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
  for (const auto& child : object().children()) {
    if (!child->active_self() || child->is_destroying()) continue;
    RectTransform* c = child->get_component<RectTransform>();
    if (!c) continue;
    if (auto* e = child->get_component<LayoutElement>(); e && e->enabled() && e->ignore_layout)
      continue;
    const int column = index % cols, row = index / cols;
    const float x = left + column_x(column);
    const float y = top + static_cast<float>(row) * (cell_size.y + spacing.y);
    c->anchor_min = c->anchor_max = {0, 1};
    c->size_delta = cell_size;
    c->anchored_position = {x + cell_size.x * c->pivot.x, -(y + cell_size.y * (1 - c->pivot.y))};
    ++index;
  }
}

}  // namespace engine
