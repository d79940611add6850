/*
 * Runs the frame loop and keeps the lists behind it: registered components, frame hooks and
 * objects waiting to be destroyed. step() advances the clock, then takes components through start,
 * update and late update, with routines, tweens and hooks in between. ComponentRegistry tests a
 * component's state before each call. Destroyed objects are collected during the frame and freed
 * by flush_destroyed() near its end, so destroy() does not free an object while a pass is walking
 * over its components.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
}

// Passes reach component internals through this friend.
class ComponentRegistry {
 public:
  // Asked again before each call, because an earlier component in the same pass may have disabled
  // or destroyed this one.
  static bool runnable(const Component* c) {
    return c && c->live_ && !c->destroyed_ && !c->object_->is_destroying();
  }
  static void start(Component* c) {
    if (runnable(c) && !c->started_) {
      // Set before the hook and not cleared on disable, so on_start runs once in a component's
      // life.
      c->started_ = true;
      c->on_start();
    }
  }
  static void update(Component* c) {
    if (runnable(c) && c->started_) c->on_update();
  }
  static void late_update(Component* c) {
    if (runnable(c) && c->started_) c->on_late_update();
  }
};

Runtime::Runtime() {
  if (g_current) log::error("a second engine runtime was created; the newest one is current");
  g_current = this;
  scenes_ = std::make_unique<SceneManager>();
}

Runtime::~Runtime() {
  // Scenes go while this runtime is still current: SceneObject's destructor uses current() to kill
  // tweens and unregister components.
  scenes_.reset();
  if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::current() {
  return *g_current;
}
bool Runtime::exists() {
  return g_current != nullptr;
}

void Runtime::register_component(Component* c) {
  components_.push_back(c);
}

void Runtime::unregister_component(Component* c) {
  // Newest components are unregistered most often (scene teardown), so search from the back.
  auto it = std::find(components_.rbegin(), components_.rend(), c);
  if (it != components_.rend()) *it = nullptr;
}

int Runtime::add_frame_hook(FramePhase phase, std::function<void()> hook) {
  int id = next_hook_id_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Runtime::remove_frame_hook(int id) {
  hooks_.erase(
      std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }),
      hooks_.end());
}

void Runtime::run_hooks(FramePhase phase) {
  // The copy lets hooks add or remove hooks; one removed during the pass still runs in it.
  auto hooks = hooks_;
  for (auto& h : hooks)
    if (h.phase == phase && h.fn) h.fn();
}

void Runtime::schedule_destroy(SceneObject* object) {
  to_destroy_.push_back(object);
}

void Runtime::flush_destroyed() {
  // Destroy hooks may schedule more objects, so repeat until none are left.
  while (!to_destroy_.empty()) {
    auto batch = std::move(to_destroy_);
    to_destroy_.clear();
    // An object whose ancestor is also in the batch goes with that ancestor.
    std::unordered_set<SceneObject*> set(batch.begin(), batch.end());
    std::vector<SceneObject*> tops;
    for (SceneObject* o : batch) {
      // If a panel and its child button are both in the batch, only the panel becomes a top;
      // freeing it frees the button.
      bool covered = false;
      for (SceneObject* p = o->parent(); p && !covered; p = p->parent()) covered = set.count(p) > 0;
      if (!covered) tops.push_back(o);
    }
    for (SceneObject* o : tops) {
      bool live = o->scene() && o->scene()->is_live();
      if (live) {
        o->disable_tree();
        o->destroy_tree_hooks();
      }
      std::unique_ptr<SceneObject> owned;
      if (o->parent()) {
        owned = o->parent()->detach_child(o);
      } else if (o->scene()) {
        owned = o->scene()->detach_root(o);
      }
      owned.reset();
    }
  }
}

void Runtime::step(double unscaled_delta) {
  // Drop tombstones left by destroyed components before taking this frame's snapshot.
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                    components_.end());
  time_.advance(unscaled_delta);
  run_hooks(FramePhase::BeforeUpdate);
  for (int i = 0; i < time_.fixed_steps_this_frame(); ++i) run_hooks(FramePhase::FixedStep);

  // Components added during a pass are not in its snapshot; they join in the next frame.
  std::vector<Component*> snapshot = components_;
  for (Component*& c : snapshot) ComponentRegistry::start(c);
  // Components added by on_start are in this list but not started, so update() skips them until
  // the next frame.
  snapshot = components_;
  for (Component* c : snapshot) ComponentRegistry::update(c);

  routines_.run_pass(time_);
  tweens_.step(time_);
  run_hooks(FramePhase::AfterUpdate);

  snapshot = components_;
  for (Component* c : snapshot) ComponentRegistry::late_update(c);
  run_hooks(FramePhase::AfterLateUpdate);

  // Runs before scene changes, since an unload would free objects still on the destroy list; the
  // second flush takes those destroyed during activation.
  flush_destroyed();
  scenes_->process_end_of_frame();
  flush_destroyed();
  run_hooks(FramePhase::EndOfFrame);
}

}  // namespace engine
