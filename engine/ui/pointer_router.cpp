/*
 * Carries one pointer gesture from press to release. down() hit-tests once and fixes a press
 * target and a drag target, which move() and up() then use wherever the pointer goes. A gesture
 * starts as a press and can turn into a drag once, after which no click follows. Targets are kept
 * as raw pointers and go through live() before each handler call.
 */
#include "engine/ui/pointer_router.h"

#include <functional>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {

// Held targets are re-checked against the live hierarchy before each use: their object may
// have been destroyed (and freed) between two frames of one press.
bool component_alive(const Component* c) {
  // The walk only compares addresses and does not dereference c, which may point to freed memory.
  if (!c || !Runtime::exists()) return false;
  std::function<bool(const SceneObject&)> walk = [&](const SceneObject& o) {
    for (const auto& comp : o.components())
      if (comp.get() == c) return true;
    for (const auto& child : o.children())
      if (walk(*child)) return true;
    return false;
  };
  for (Scene* s : Runtime::current().scenes().live_scenes())
    for (const auto& root : s->roots())
      if (walk(*root)) return true;
  return false;
}

struct Targets {
  Component* press = nullptr;
  Component* drag = nullptr;
};

// Climbs from the touched object to the root, taking the nearest enabled handler of each sort. The
// two may differ: a press can belong to a child while the drag belongs to an ancestor.
Targets targets_at(const SceneObject* start) {
  Targets t;
  for (const SceneObject* o = start; o && (!t.press || !t.drag); o = o->parent()) {
    for (const auto& comp : o->components()) {
      auto* h = dynamic_cast<PointerHandler*>(comp.get());
      if (!h || !comp->is_active_and_enabled()) continue;
      if (!t.press && h->takes_presses()) t.press = comp.get();
      if (!t.drag && h->takes_drags()) t.drag = comp.get();
    }
  }
  return t;
}

}  // namespace

PointerHandler* PointerRouter::live(Component* c) const {
  // The liveness check must come before is_active_and_enabled(), which reads the component.
  if (!c || !component_alive(c) || !c->is_active_and_enabled()) return nullptr;
  return dynamic_cast<PointerHandler*>(c);
}

PointerEvent PointerRouter::event(Vec2 position, Vec2 velocity) const {
  PointerEvent e;
  e.position = position;
  e.press_position = press_position_;
  e.delta = position - last_position_;
  e.velocity = velocity;
  return e;
}

void PointerRouter::down(Vec2 p) {
  press_target_ = drag_target_ = nullptr;
  hit_object_ = nullptr;
  dragging_ = false;
  press_position_ = last_position_ = p;
  // Hit-testing needs up-to-date rectangles, so the layouts are rebuilt first.
  UiTree::rebuild_all_layouts();
  const Graphic* hit = UiTree::hit_test(p);
  if (hit) {
    hit_object_ = &hit->object();
    Targets t = targets_at(hit_object_);
    press_target_ = t.press;
    drag_target_ = t.drag;
  }
  // Touching anything but the focused field takes the keyboard away from it.
  if (Input::exists()) {
    TextField* focused = Input::current().focused_field();
    if (focused && focused != dynamic_cast<TextField*>(press_target_)) focused->blur();
  }
  if (PointerHandler* h = live(press_target_)) h->on_pointer_down(event(p, {}));
}

void PointerRouter::move(Vec2 p, Vec2 v) {
  if (!press_target_ && !drag_target_) return;
  // Built before last_position_ moves on, otherwise the delta would be zero.
  PointerEvent e = event(p, v);
  last_position_ = p;
  if (!dragging_) {
    // A distance of exactly 10 starts the drag: from (0, 0) to (6, 8), for example.
    if ((p - press_position_).length() < kDragThreshold) return;
    PointerHandler* drag = live(drag_target_);
    // Without a live drag handler the gesture remains a press and can still end in a click.
    if (!drag) return;
    dragging_ = true;
    // A component that takes both roles gets no cancel, only the start of the drag.
    if (press_target_ != drag_target_)
      if (PointerHandler* press = live(press_target_)) press->on_pointer_cancel();
    drag->on_begin_drag(e);
    return;
  }
  if (PointerHandler* drag = live(drag_target_)) drag->on_drag(e);
}

void PointerRouter::up(Vec2 p, Vec2 v) {
  PointerEvent e = event(p, v);
  if (dragging_) {
    if (PointerHandler* drag = live(drag_target_)) {
      // The last stretch of movement is delivered before the drag ends.
      drag->on_drag(e);
      drag->on_end_drag(e);
    }
  } else if (PointerHandler* press = live(press_target_)) {
    UiTree::rebuild_all_layouts();
    const Graphic* hit = UiTree::hit_test(p);
    // Compares press targets rather than graphics, so releasing over another graphic that leads to
    // the same handler still counts as inside.
    const bool inside = hit && targets_at(&hit->object()).press == press_target_;
    press->on_pointer_up(e, inside);
    // The release handler may have destroyed the target's scene.
    if (inside)
      if (PointerHandler* again = live(press_target_)) again->on_click(e);
  }
  press_target_ = drag_target_ = nullptr;
  hit_object_ = nullptr;
  dragging_ = false;
}

}  // namespace engine
