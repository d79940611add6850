/*
 * Turns changes of the enabled flag into wake, enable and disable hooks, with live_ keeping enable
 * and disable strictly paired.
 */
#include "engine/core/component.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || destroyed_) return;
  if (enabled) {
    bool live_scene = object_->scene() && object_->scene()->is_live();
    if (live_scene && object_->active_in_hierarchy()) {
      if (!woke_) {
        woke_ = true;
        on_wake();
      }
      // The wake hook may itself have disabled or destroyed this component, so the flags are read
      // again before enabling.
      if (!live_ && enabled_ && !destroyed_) {
        live_ = true;
        on_enable();
      }
    }
  } else if (live_) {
    live_ = false;
    on_disable();
  }
}

bool Component::is_active_and_enabled() const {
  return live_;
}

RoutineHandle Component::start_routine(Routine routine) {
  return object_->start_routine(std::move(routine));
}

}  // namespace engine
