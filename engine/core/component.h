#pragma once

#include "engine/core/routine.h"

namespace engine {

class SceneObject;

// Behaviour attached to a scene object. The runtime calls the hooks in this order:
// wake (once, when the object first becomes active in a live scene), enable (each time the
// component becomes active and enabled), start (once, at the start of the first frame after
// it was enabled), update and late update (every frame while active and enabled), disable
// (each time it stops being active and enabled, also just before destruction) and destroy
// (once, at the end of the frame in which its object was destroyed, only if it woke).
class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, and its object is active in the hierarchy of a live scene.
  bool is_active_and_enabled() const;

  // Starts a routine owned by this component's object (stopped when the object is
  // deactivated or destroyed).
  RoutineHandle start_routine(Routine routine);

 protected:
  Component() = default;

  virtual void on_wake() {}
  virtual void on_enable() {}
  virtual void on_start() {}
  virtual void on_update() {}
  virtual void on_late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

 private:
  friend class SceneObject;
  friend class ComponentRegistry;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool woke_ = false;
  bool started_ = false;
  bool live_ = false;  // the enable hook ran and the disable hook has not run since
  bool destroyed_ = false;
};

}  // namespace engine
