/*
 * Computes the group's preferred size and stacks its children. Arranging first measures every
 * child, then shares out spare height, then places the children downwards with a running offset.
 * Both the preferred size and the arrangement take their children from laid_out_children.
 */
#include "engine/ui/vertical_layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/layout_children.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float VerticalLayoutGroup::preferred_height() const {
  float h = padding.top + padding.bottom;
  auto children = laid_out_children(object());
  for (std::size_t i = 0; i < children.size(); ++i) {
    h += control_child_height ? LayoutRebuilder::preferred_height(*children[i])
                              : children[i]->size().y;
    if (i > 0) h += spacing;
  }
  return h;
}

float VerticalLayoutGroup::preferred_width() const {
  float w = 0;
  for (RectTransform* c : laid_out_children(object()))
    w = std::max(w, control_child_width ? LayoutRebuilder::preferred_width(*c) : c->size().x);
  return w + padding.left + padding.right;
}

void VerticalLayoutGroup::arrange() {
  auto* self = object().get_component<RectTransform>();
  if (!self) return;
  const Vec2 size = self->size();
  const float inner_w = std::max(0.0f, size.x - padding.left - padding.right);
  const float inner_h = std::max(0.0f, size.y - padding.top - padding.bottom);
  auto children = laid_out_children(object());
  if (children.empty()) return;

  std::vector<float> ws(children.size()), hs(children.size());
  // There is one gap fewer than there are children. The empty case has to return earlier, since
  // size() - 1 would wrap around at zero.
  float total = spacing * static_cast<float>(children.size() - 1);
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform& c = *children[i];
    if (control_child_width)
      ws[i] = child_force_expand_width ? inner_w
                                       : std::min(inner_w, LayoutRebuilder::preferred_width(c));
    else
      ws[i] = c.size().x;
    hs[i] = control_child_height ? LayoutRebuilder::preferred_height(c) : c.size().y;
    total += hs[i];
  }
  // With an inner height of 200 and two children of 50 spaced by 20, total is 120, so each child
  // gains 40 and becomes 90. The block then fills the space and its alignment no longer matters.
  if (control_child_height && child_force_expand_height && total < inner_h) {
    const float extra = (inner_h - total) / static_cast<float>(children.size());
    for (float& h : hs) h += extra;
    total = inner_h;
  }

  float y = padding.top;
  // When the children are taller than the inner box the difference is negative: Middle overflows
  // equally at both ends, Bottom overflows at the top.
  if (block_alignment == VerticalAlign::Middle) y += (inner_h - total) / 2;
  if (block_alignment == VerticalAlign::Bottom) y += inner_h - total;
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform& c = *children[i];
    float x = padding.left;
    if (child_alignment == HorizontalAlign::Center) x += (inner_w - ws[i]) / 2;
    if (child_alignment == HorizontalAlign::Right) x += inner_w - ws[i];
    // Anchored to the top-left corner, so the group's own height change keeps the stack.
    c.anchor_min = c.anchor_max = {0, 1};
    c.size_delta = {ws[i], hs[i]};
    // Positions the pivot, not the corner. Offsets run downwards while anchored y grows upwards,
    // hence the minus: y 10, height 40 and pivot 0.5 give -30.
    c.anchored_position = {x + ws[i] * c.pivot.x, -(y + hs[i] * (1 - c.pivot.y))};
    y += hs[i] + spacing;
  }
}

}  // namespace engine
