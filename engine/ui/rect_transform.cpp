/*
 * Turns anchors, pivot and size into rectangles and maps them up the parent chain to the canvas.
 * No result is stored: size() asks rect(), which asks the parent's size(), and so on up to a root,
 * so a change to an ancestor shows in the next query. canvas_space() climbs the same chain, adding
 * one scale and origin per level.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// Both tests matter: a Canvas under another RectTransform is laid out as an ordinary rectangle.
bool is_canvas_root(const RectTransform& rt) {
  return rt.object().get_component<Canvas>() != nullptr && rt.parent_transform() == nullptr;
}

Rect resolve(const RectTransform& rt, Vec2 parent) {
  if (is_canvas_root(rt)) return {0, 0, parent.x, parent.y};
  const float ax0 = parent.x * rt.anchor_min.x;
  const float ay0 = parent.y * rt.anchor_min.y;
  const float ax1 = parent.x * rt.anchor_max.x;
  const float ay1 = parent.y * rt.anchor_max.y;
  // With anchors 0 and 1 in a parent 1000 wide, a size_delta of -64 gives 936; with equal anchors
  // the size is size_delta itself.
  const Vec2 size{(ax1 - ax0) + rt.size_delta.x, (ay1 - ay0) + rt.size_delta.y};
  const Vec2 anchor_ref{ax0 + (ax1 - ax0) * rt.pivot.x, ay0 + (ay1 - ay0) * rt.pivot.y};
  const Vec3& lp = rt.object().local_position;
  const Vec2 pivot_at{anchor_ref.x + rt.anchored_position.x + lp.x,
                      anchor_ref.y + rt.anchored_position.y + lp.y};
  return {pivot_at.x - size.x * rt.pivot.x, pivot_at.y - size.y * rt.pivot.y, size.x, size.y};
}

}  // namespace

RectTransform* RectTransform::parent_transform() const {
  SceneObject* parent = object().parent();
  return parent ? parent->get_component<RectTransform>() : nullptr;
}

Vec2 RectTransform::parent_size() const {
  if (RectTransform* p = parent_transform()) return p->size();
  return Canvas::size();
}

Rect RectTransform::rect() const {
  return resolve(*this, parent_size());
}

Rect RectTransform::rect_in(Vec2 parent_size) const {
  return resolve(*this, parent_size);
}

UiSpace RectTransform::space_in(const UiSpace& parent, Vec2 parent_size) const {
  if (is_canvas_root(*this)) return parent;
  const Rect r = resolve(*this, parent_size);
  const Vec3& ls = object().local_scale;
  const Vec2 sc{ls.x * look_scale, ls.y * look_scale};
  const Vec2 pivot_at{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
  // Keeps the pivot still while scaling: x 0, width 100, pivot 0.5 and scale 2 put the origin at
  // 50 - 100 = -50.
  const Vec2 origin{pivot_at.x - r.width * pivot.x * sc.x, pivot_at.y - r.height * pivot.y * sc.y};
  return {parent.to_canvas(origin), {parent.scale.x * sc.x, parent.scale.y * sc.y}};
}

UiSpace RectTransform::parent_space() const {
  if (RectTransform* p = parent_transform()) return p->canvas_space();
  return {};
}

UiSpace RectTransform::canvas_space() const {
  return space_in(parent_space(), parent_size());
}

Rect RectTransform::canvas_rect() const {
  const UiSpace s = canvas_space();
  const Vec2 sz = size();
  Rect out{s.origin.x, s.origin.y, sz.x * s.scale.x, sz.y * s.scale.y};
  // A mirrored scale still covers a proper rectangle.
  if (out.width < 0) {
    out.x += out.width;
    out.width = -out.width;
  }
  if (out.height < 0) {
    out.y += out.height;
    out.height = -out.height;
  }
  return out;
}

void RectTransform::stretch_to_parent() {
  anchor_min = {0, 0};
  anchor_max = {1, 1};
  anchored_position = {};
  size_delta = {};
}

void RectTransform::set_size(Vec2 size) {
  const Vec2 parent = parent_size();
  // Undoes the anchor span that resolve() adds. With anchors apart, a later change of the parent's
  // size changes this size too.
  size_delta = {size.x - parent.x * (anchor_max.x - anchor_min.x),
                size.y - parent.y * (anchor_max.y - anchor_min.y)};
}

}  // namespace engine
