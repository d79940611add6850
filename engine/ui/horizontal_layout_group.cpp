/*
 * Lays children out in one row, left to right, keeping their widths. Arranging measures the row,
 * shifts it by the block alignment, then aligns each child vertically on its own.
 */
#include "engine/ui/horizontal_layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/layout_children.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float HorizontalLayoutGroup::preferred_width() const {
  float w = padding.left + padding.right;
  auto children = laid_out_children(object());
  for (std::size_t i = 0; i < children.size(); ++i) {
    w += children[i]->size().x;
    // Spacing goes only between children: widths 50 and 70 with spacing 10 make 130 plus padding.
    if (i > 0) w += spacing;
  }
  return w;
}

float HorizontalLayoutGroup::preferred_height() const {
  float h = 0;
  for (RectTransform* c : laid_out_children(object())) h = std::max(h, c->size().y);
  return h + padding.top + padding.bottom;
}

void HorizontalLayoutGroup::arrange() {
  auto* self = object().get_component<RectTransform>();
  if (!self) return;
  auto children = laid_out_children(object());
  if (children.empty()) return;
  const Vec2 size = self->size();
  const float inner_w = std::max(0.0f, size.x - padding.left - padding.right);
  const float inner_h = std::max(0.0f, size.y - padding.top - padding.bottom);
  const float total = preferred_width() - padding.left - padding.right;

  float x = padding.left;
  // A row wider than the inner space makes this shift negative, so it spills equally on both
  // sides.
  if (block_alignment == HorizontalAlign::Center) x += (inner_w - total) / 2;
  if (block_alignment == HorizontalAlign::Right) x += inner_w - total;
  for (RectTransform* c : children) {
    const Vec2 s{c->size().x, child_fill_height ? inner_h : c->size().y};
    float top = padding.top;
    if (child_alignment == VerticalAlign::Middle) top += (inner_h - s.y) / 2;
    if (child_alignment == VerticalAlign::Bottom) top += inner_h - s.y;
    // With both anchors on one point, size_delta is the child's full size.
    c->anchor_min = c->anchor_max = {0, 1};
    c->size_delta = s;
    // A child 40 high at top 10 with a centred pivot gets y = -(10 + 20) = -30.
    c->anchored_position = {x + s.x * c->pivot.x, -(top + s.y * (1 - c->pivot.y))};
    x += s.x + spacing;
  }
}

}  // namespace engine
