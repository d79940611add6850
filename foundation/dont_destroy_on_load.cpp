/*
 * On waking, flags the owning object to outlive scene changes.
 */
#include "foundation/dont_destroy_on_load.h"

#include "engine/core/scene_object.h"

namespace Tavrix {

void DontDestroyOnLoad::on_wake() {
  object().mark_survive_scene_changes();
}

}  // namespace Tavrix
