/*
 * Maintains a tree of objects and drives the life of the components on them. Each object owns its
 * children and components; moving it passes the owning pointer through detach and adopt. In a live
 * scene, components wake when attached or when their object becomes active, parents before
 * children; in a scene still being built this waits for go_live(). destroy() only marks the
 * subtree and schedules it; the Runtime later runs disable_tree(), then destroy_tree_hooks(), and
 * frees it. World transforms are computed on demand by climbing the parents.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene, SceneObject* parent)
    : name_(std::move(name)), scene_(scene), parent_(parent) {}

SceneObject::~SceneObject() {
  stop_all_routines();
  children_.clear();
  if (Runtime::exists()) {
    Runtime::current().tweens().kill_linked(this);
    // The runtime holds plain pointers to the components, so they are unregistered before being
    // freed below.
    for (auto& c : components_) Runtime::current().unregister_component(c.get());
  }
  components_.clear();
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

SceneObject* SceneObject::find(std::string_view relative_path) const {
  const SceneObject* at = this;
  // "Panel/Button" takes the first child named Panel, then its first child named Button. It does
  // not go back to try a second Panel, and an empty path gives this object.
  while (!relative_path.empty()) {
    auto slash = relative_path.find('/');
    std::string_view part = relative_path.substr(0, slash);
    relative_path =
        slash == std::string_view::npos ? std::string_view{} : relative_path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (const auto& child : at->children_) {
      if (child->name_ == part && !child->destroying_) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

SceneObject& SceneObject::create_child(std::string name) {
  auto child = std::make_unique<SceneObject>(std::move(name), scene_, this);
  SceneObject& ref = *child;
  children_.push_back(std::move(child));
  return ref;
}

void SceneObject::set_parent(SceneObject* parent) {
  // The local transform is kept through a move, so the world pose follows the new parent.
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  std::unique_ptr<SceneObject> self;
  if (parent_) {
    self = parent_->detach_child(this);
  } else if (scene_) {
    self = scene_->detach_root(this);
  }
  if (!self) return;
  if (parent) {
    parent->adopt_child(std::move(self));
  } else if (scene_) {
    // adopt_root() sets only the scene, so the parent link is cleared here.
    parent_ = nullptr;
    scene_->adopt_root(std::move(self));
  }
}

std::unique_ptr<SceneObject> SceneObject::detach_child(SceneObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  auto owned = std::move(*it);
  children_.erase(it);
  return owned;
}

void SceneObject::adopt_child(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  child->set_scene_recursive(scene_);
  children_.push_back(std::move(child));
}

void SceneObject::set_scene_recursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->set_scene_recursive(scene);
}

bool SceneObject::scene_live() const {
  return scene_ && scene_->is_live();
}

bool SceneObject::active_in_hierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  if (Runtime::exists()) Runtime::current().register_component(c);
  // In a live scene on_wake and on_enable run here, before add_component() has returned its
  // reference to the caller.
  if (scene_live() && active_in_hierarchy() && !destroying_) activate_component(*c);
}

void SceneObject::activate_component(Component& c) {
  if (c.destroyed_) return;
  if (!c.woke_) {
    // Both flags are set before their hooks, so a hook that leads back here does not run twice.
    c.woke_ = true;
    c.on_wake();
  }
  // Tested after on_wake, which may have disabled or destroyed the component or deactivated the
  // object. A disabled component thus wakes but is not enabled.
  if (c.enabled_ && !c.live_ && !c.destroyed_ && active_in_hierarchy()) {
    c.live_ = true;
    c.on_enable();
  }
}

void SceneObject::set_active(bool active) {
  if (active_ == active) return;
  // Hooks follow the effective state: under an inactive parent, set_active(true) gives was = false
  // and now = false, so only the flag changes.
  bool was = active_in_hierarchy();
  active_ = active;
  bool now = active_in_hierarchy();
  if (!scene_live() || destroying_) return;
  if (was && !now) {
    disable_tree();
  } else if (!was && now) {
    wake_and_enable_tree();
  }
}

void SceneObject::wake_and_enable_tree() {
  // A hook earlier in the walk may have deactivated this object or an ancestor.
  if (!active_in_hierarchy()) return;
  // Hooks may add components or children; index loops see the additions once.
  for (std::size_t i = 0; i < components_.size(); ++i) activate_component(*components_[i]);
  for (std::size_t i = 0; i < children_.size(); ++i) {
    SceneObject* child = children_[i].get();
    if (child->active_) child->wake_and_enable_tree();
  }
}

void SceneObject::disable_tree() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // Parts that were already inactive have live_ false, so on_disable is not repeated for them.
    if (c.live_) {
      c.live_ = false;
      c.on_disable();
    }
  }
  // Enabling the tree again does not restart these routines.
  stop_all_routines();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->disable_tree();
}

void SceneObject::destroy_tree_hooks() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    if (c.woke_) c.on_destroy();
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->destroy_tree_hooks();
}

void SceneObject::stop_routines_tree() {
  stop_all_routines();
  for (auto& c : children_) c->stop_routines_tree();
}

void SceneObject::destroy() {
  if (destroying_) return;
  bool ancestor_destroying = false;
  for (SceneObject* p = parent_; p; p = p->parent_)
    if (p->destroying_) ancestor_destroying = true;
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // The whole subtree is marked because the update passes test only the component's own object.
    o->destroying_ = true;
    o->stop_all_routines();
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  // Under a destroying ancestor this object is freed with it. If the child was destroyed first,
  // both are scheduled and flush_destroyed() leaves the child to its ancestor.
  if (!ancestor_destroying && Runtime::exists()) Runtime::current().schedule_destroy(this);
}

void SceneObject::mark_survive_scene_changes() {
  SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  if (root != this)
    log::warning("only a root object can survive scene changes; keeping its root '" + root->name_ +
                 "' instead");
  if (Runtime::exists()) Runtime::current().scenes().move_to_survivors(*root);
}

RoutineHandle SceneObject::start_routine(Routine routine) {
  if (destroying_ || !active_in_hierarchy()) {
    log::warning("routine not started: object '" + name_ + "' is inactive or being destroyed");
    return {};
  }
  return start_routine_on(*this, std::move(routine), routines_);
}

void SceneObject::stop_all_routines() {
  // Moved out first, so the loop is not disturbed if stopping a routine changes routines_.
  auto routines = std::move(routines_);
  routines_.clear();
  for (auto& r : routines) r->stop();
}

Vec3 SceneObject::world_position() const {
  return parent_ ? parent_->local_to_world(local_position) : local_position;
}

Vec3 SceneObject::world_scale() const {
  return parent_ ? parent_->world_scale() * local_scale : local_scale;
}

// Composed one level at a time, so nested scales and rotations come out exactly.
Vec3 SceneObject::local_to_world(Vec3 point) const {
  // With position 10, scale 2 and no rotation, x = 1 becomes 1 * 2 + 10 = 12.
  const Vec3 in_parent = local_position + local_rotation.rotate(point * local_scale);
  return parent_ ? parent_->local_to_world(in_parent) : in_parent;
}

Vec3 SceneObject::world_to_local(Vec3 point) const {
  // Undoes local_to_world() from the outermost parent inwards: with position 10 and scale 2, x =
  // 12 gives (12 - 10) / 2 = 1. The conjugate used below is the inverse only for a unit
  // quaternion.
  const Vec3 in_parent = parent_ ? parent_->world_to_local(point) : point;
  const Quat r = local_rotation;
  const Vec3 unrotated = Quat{-r.x, -r.y, -r.z, r.w}.rotate(in_parent - local_position);
  const Vec3 s = local_scale;
  // A zero scale cannot be undone, so that axis gives 0.
  return {s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0,
          s.z != 0 ? unrotated.z / s.z : 0};
}

Quat SceneObject::world_rotation() const {
  return parent_ ? parent_->world_rotation() * local_rotation : local_rotation;
}

void SceneObject::set_world_position(Vec3 position) {
  local_position = parent_ ? parent_->world_to_local(position) : position;
}

void SceneObject::set_world_rotation(Quat rotation) {
  if (!parent_) {
    local_rotation = rotation;
    return;
  }
  Quat pr = parent_->world_rotation();
  // Solves parent * local = rotation for local, which relies on the parent's rotation being a unit
  // quaternion.
  local_rotation = Quat{-pr.x, -pr.y, -pr.z, pr.w} * rotation;
}

}  // namespace engine
