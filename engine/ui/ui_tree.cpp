/*
 * Flattens each canvas's object tree into a list of items in painting order, and answers touch
 * queries from the same list read backwards, so that what is drawn last is hit first. The
 * recursive walk passes its inherited state by value: a node's changes reach its descendants but
 * not its siblings. Canvases are looked up anew on every call and nothing is cached in between.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"

namespace engine {

namespace {

struct WalkState {
  UiSpace space;
  Vec2 size;
  float alpha = 1;
  bool touchable = true;
  bool clipped = false;
  Rect clip{};
};

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not overlap give a zero width or height, and contains() is then false for
  // every point, so nothing under two disjoint masks can be hit.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool contains(const Rect& r, Vec2 p) {
  // The far edges are excluded, so a point on the edge shared by two adjacent rectangles belongs
  // to only one of them.
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void walk(const SceneObject& o, WalkState st, std::vector<UiDrawItem>& out) {
  if (!o.active_self() || o.is_destroying()) return;
  if (const RectTransform* rt = o.get_component<RectTransform>()) {
    // Both calls need the parent's size, so st.size is replaced only after them. An object without
    // a RectTransform passes its parent's space and size on unchanged.
    const Rect r = rt->rect_in(st.size);
    st.space = rt->space_in(st.space, st.size);
    st.size = {r.width, r.height};
  }
  for (const CanvasGroup* g : o.get_components<CanvasGroup>()) {
    if (!g->enabled()) continue;
    st.alpha *= g->alpha();
    if (!g->blocks_touches()) st.touchable = false;
  }
  Rect cr{st.space.origin.x, st.space.origin.y, st.size.x * st.space.scale.x,
          st.size.y * st.space.scale.y};
  // A negative scale mirrors the box. It is turned back to a positive extent, which contains() and
  // intersect() rely on: x 100 with width -40 becomes x 60 with width 40.
  if (cr.width < 0) {
    cr.x += cr.width;
    cr.width = -cr.width;
  }
  if (cr.height < 0) {
    cr.y += cr.height;
    cr.height = -cr.height;
  }
  // Taken before this object's own masks are applied, so a RectMask clips the children but not the
  // graphics on its own object.
  UiDrawItem base;
  base.rect = cr;
  base.scale = st.space.scale;
  base.alpha = st.alpha;
  base.clipped = st.clipped;
  base.clip = st.clip;
  for (const Shadow* s : o.get_components<Shadow>()) {
    if (!s->enabled()) continue;
    UiDrawItem item = base;
    item.shadow = s;
    out.push_back(item);
  }
  for (const Graphic* g : o.get_components<Graphic>()) {
    if (!g->enabled()) continue;
    UiDrawItem item = base;
    item.graphic = g;
    item.touchable = st.touchable && g->catches_touches;
    out.push_back(item);
  }
  for (const RectMask* m : o.get_components<RectMask>()) {
    if (!m->enabled()) continue;
    st.clip = st.clipped ? intersect(st.clip, cr) : cr;
    st.clipped = true;
  }
  for (const auto& child : o.children()) walk(*child, st, out);
}

void find_canvases(const SceneObject& o, std::vector<Canvas*>& out) {
  if (!o.active_self() || o.is_destroying()) return;
  if (Canvas* c = o.get_component<Canvas>(); c && c->enabled()) {
    out.push_back(c);
    return;  // a canvas inside a canvas draws as part of it
  }
  for (const auto& child : o.children()) find_canvases(*child, out);
}

}  // namespace

std::vector<Canvas*> UiTree::canvases_in_draw_order() {
  std::vector<Canvas*> out;
  if (!Runtime::exists()) return out;
  for (Scene* s : Runtime::current().scenes().live_scenes())
    for (const auto& root : s->roots()) find_canvases(*root, out);
  // The sort is stable so that canvases with equal sorting order keep the order in which they were
  // found.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sorting_order() < b->sorting_order();
  });
  return out;
}

void UiTree::collect(const Canvas& canvas, std::vector<UiDrawItem>& out) {
  WalkState st;
  st.size = Canvas::size();
  // Groups above the canvas still affect its alpha and touches. The loop starts at the parent
  // because walk() applies the groups on the canvas object itself; including them here would
  // multiply their alpha twice.
  const SceneObject& root = canvas.object();
  // The canvas spans the screen whatever sits above it.
  for (const SceneObject* p = root.parent(); p; p = p->parent())
    for (const CanvasGroup* g : p->get_components<CanvasGroup>()) {
      if (!g->enabled()) continue;
      st.alpha *= g->alpha();
      if (!g->blocks_touches()) st.touchable = false;
    }
  walk(root, st, out);
}

void UiTree::rebuild_all_layouts() {
  for (Canvas* c : canvases_in_draw_order()) {
    // A canvas with its own RectTransform is rebuilt from there; otherwise each direct child that
    // has one is a starting point.
    if (RectTransform* rt = c->object().get_component<RectTransform>()) {
      LayoutRebuilder::rebuild_immediate(*rt);
      continue;
    }
    for (const auto& child : c->object().children())
      if (RectTransform* rt = child->get_component<RectTransform>())
        LayoutRebuilder::rebuild_immediate(*rt);
  }
}

const Graphic* UiTree::hit_test(Vec2 p) {
  std::vector<Canvas*> canvases = canvases_in_draw_order();
  std::vector<UiDrawItem> items;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    items.clear();
    collect(**it, items);
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      // Shadows carry no graphic and are passed over. An untouchable item lets the point fall
      // through to whatever lies below it. Alpha is not consulted, so a fully transparent graphic
      // can still be hit.
      if (!item->graphic || !item->touchable) continue;
      if (!contains(item->rect, p)) continue;
      if (item->clipped && !contains(item->clip, p)) continue;
      return item->graphic;
    }
  }
  return nullptr;
}

}  // namespace engine
