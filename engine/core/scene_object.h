#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/quat.h"
#include "engine/core/routine.h"
#include "engine/core/vec3.h"

namespace engine {

class Scene;

// A node of a scene's hierarchy: a name, a transform, components and children. Objects are
// owned by their parent (or their scene for roots) and freed at the end of the frame in which
// they were destroyed.
class SceneObject {
 public:
  SceneObject(std::string name, Scene* scene, SceneObject* parent);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  Scene* scene() const { return scene_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // Path from the scene root, "Canvas/Panel/Button".
  std::string path() const;
  // Finds a descendant by a relative path of names separated by '/'.
  SceneObject* find(std::string_view relative_path) const;

  SceneObject& create_child(std::string name);
  // Moves this object under another parent (or to its scene's roots when null).
  void set_parent(SceneObject* parent);

  template <class T, class... Args>
  T& add_component(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* get_component_in_children() const {
    if (T* t = get_component<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->get_component_in_children<T>()) return t;
    return nullptr;
  }
  template <class T>
  void collect_components_in_children(std::vector<T*>& out) const {
    for (T* t : get_components<T>()) out.push_back(t);
    for (const auto& child : children_) child->collect_components_in_children(out);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  void set_active(bool active);

  // Destruction is deferred to the end of the frame; the object stops being updated at once.
  void destroy();
  bool is_destroying() const { return destroying_; }

  // Keeps this root object alive across single-mode scene loads.
  void mark_survive_scene_changes();

  RoutineHandle start_routine(Routine routine);
  void stop_all_routines();

  // Transform, relative to the parent.
  Vec3 local_position;
  Quat local_rotation;
  Vec3 local_scale = Vec3::one();
  Vec3 world_position() const;
  Quat world_rotation() const;
  // Product of the local scales up the hierarchy (exact while rotations keep axes aligned with
  // the scaling, as for every object of ours).
  Vec3 world_scale() const;
  void set_world_position(Vec3 position);
  void set_world_rotation(Quat rotation);
  // A point of this object's local space in world space, and back.
  Vec3 local_to_world(Vec3 point) const;
  Vec3 world_to_local(Vec3 point) const;

  // Runtime internals.
  void wake_and_enable_tree();
  void disable_tree();
  void destroy_tree_hooks();
  std::unique_ptr<SceneObject> detach_child(SceneObject* child);
  void set_scene_recursive(Scene* scene);
  void adopt_child(std::unique_ptr<SceneObject> child);
  void stop_routines_tree();

 private:
  void attach(std::unique_ptr<Component> component);
  void activate_component(Component& c);
  bool scene_live() const;

  std::string name_;
  Scene* scene_;
  SceneObject* parent_;
  bool active_ = true;
  bool destroying_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
