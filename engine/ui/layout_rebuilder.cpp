/*
 * Sizes and places a tree of rectangles in three recursive passes: widths from the top down,
 * heights from the bottom up, then a last arrangement from the top down. Size fitters write
 * size_delta, and layout groups place the children. The preferred sizes that the fitters ask for
 * come from the static functions at the end. Each pass relies on the one before it, so their order
 * matters.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/core/scene_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

namespace {

template <class T>
T* enabled_component(const SceneObject& o) {
  T* c = o.get_component<T>();
  return c && c->enabled() ? c : nullptr;
}

// Either kind of layout group on the object places its children.
void arrange(const SceneObject& o) {
  if (auto* group = enabled_component<VerticalLayoutGroup>(o)) group->arrange();
  if (auto* row = enabled_component<HorizontalLayoutGroup>(o)) row->arrange();
  if (auto* grid = enabled_component<GridLayoutGroup>(o)) grid->arrange();
}

void fit_width(RectTransform& rt) {
  auto* fitter = enabled_component<ContentSizeFitter>(rt.object());
  if (!fitter || fitter->horizontal_fit == ContentSizeFitter::Fit::Unconstrained) return;
  // Any fit other than PreferredSize gives width 0 here, as there is no minimum width lookup like
  // the one for height.
  const float w = fitter->horizontal_fit == ContentSizeFitter::Fit::PreferredSize
                      ? LayoutRebuilder::preferred_width(rt)
                      : 0;
  // The anchors already contribute their share of the parent's width, so only the rest goes into
  // size_delta: for a width of 250 in a parent of 400 with anchors 0 and 1, it is 250 - 400 =
  // -150.
  rt.size_delta.x = w - rt.parent_size().x * (rt.anchor_max.x - rt.anchor_min.x);
}

void fit_height(RectTransform& rt) {
  auto* fitter = enabled_component<ContentSizeFitter>(rt.object());
  if (!fitter || fitter->vertical_fit == ContentSizeFitter::Fit::Unconstrained) return;
  const float h = fitter->vertical_fit == ContentSizeFitter::Fit::PreferredSize
                      ? LayoutRebuilder::preferred_height(rt)
                      : LayoutRebuilder::min_height(rt);
  rt.size_delta.y = h - rt.parent_size().y * (rt.anchor_max.y - rt.anchor_min.y);
}

// The object gets its width before its children are visited, because a child's fit subtracts a
// share of its parent's width. An inactive object ends the descent, leaving its whole subtree
// untouched.
void widths(RectTransform& rt) {
  if (!rt.object().active_self()) return;
  fit_width(rt);
  arrange(rt.object());
  for (const auto& child : rt.object().children())
    if (RectTransform* c = child->get_component<RectTransform>()) widths(*c);
}

void heights(RectTransform& rt) {
  if (!rt.object().active_self()) return;
  // Children first: a fitted child's height feeds its parent's arrangement.
  for (const auto& child : rt.object().children())
    if (RectTransform* c = child->get_component<RectTransform>()) heights(*c);
  // The object's own height is fixed before it arranges its children inside it.
  fit_height(rt);
  arrange(rt.object());
}

// A parent that set its children's heights after they arranged their own children moves
// those grandchildren; one more pass top-down settles them.
void settle(RectTransform& rt) {
  if (!rt.object().active_self()) return;
  arrange(rt.object());
  for (const auto& child : rt.object().children())
    if (RectTransform* c = child->get_component<RectTransform>()) settle(*c);
}

}  // namespace

// Heights need final widths: a wrapped label's preferred height is computed from its current
// width.
void LayoutRebuilder::rebuild_immediate(RectTransform& root) {
  widths(root);
  heights(root);
  settle(root);
}

// The first source that applies wins. An override of 0 counts as set, since only negative values
// mean unset, and disabled components are passed over.
float LayoutRebuilder::preferred_width(const RectTransform& rt) {
  const SceneObject& o = rt.object();
  if (auto* e = enabled_component<LayoutElement>(o); e && e->preferred_width >= 0)
    return e->preferred_width;
  if (auto* g = enabled_component<VerticalLayoutGroup>(o)) return g->preferred_width();
  if (auto* r = enabled_component<HorizontalLayoutGroup>(o)) return r->preferred_width();
  if (auto* g = enabled_component<GridLayoutGroup>(o)) return g->preferred_width();
  if (auto* l = enabled_component<Label>(o)) return l->preferred_width();
  return rt.size().x;
}

float LayoutRebuilder::preferred_height(const RectTransform& rt) {
  const SceneObject& o = rt.object();
  if (auto* e = enabled_component<LayoutElement>(o); e && e->preferred_height >= 0)
    return e->preferred_height;
  if (auto* g = enabled_component<VerticalLayoutGroup>(o)) return g->preferred_height();
  if (auto* r = enabled_component<HorizontalLayoutGroup>(o)) return r->preferred_height();
  if (auto* g = enabled_component<GridLayoutGroup>(o)) return g->preferred_height();
  // Uses the width the rectangle has now, so a caller must set the width before asking for the
  // height.
  if (auto* l = enabled_component<Label>(o)) return l->preferred_height(rt.size().x);
  return rt.size().y;
}

float LayoutRebuilder::min_height(const RectTransform& rt) {
  const SceneObject& o = rt.object();
  if (auto* e = enabled_component<LayoutElement>(o); e && e->min_height >= 0) return e->min_height;
  return 0;
}

}  // namespace engine
