/*
 * Forwards scene requests by name to the runtime's scenes, and does nothing for an empty name or
 * without a runtime.
 */
#include "foundation/base_controller.h"

#include "engine/core/runtime.h"

namespace Tavrix {

bool BaseController::Show(std::string_view sceneName, engine::LoadMode mode,
                          bool ignoreDuplicatedScenes) {
  if (sceneName.empty() || !engine::Runtime::exists()) return false;
  auto& scenes = engine::Runtime::current().scenes();
  // Only additive requests are checked for duplicates; a Single load goes ahead even when the
  // scene is already loaded.
  if (mode == engine::LoadMode::Additive && !ignoreDuplicatedScenes && scenes.is_loaded(sceneName))
    return true;
  scenes.load_async(sceneName, mode);
  return false;
}

void BaseController::Hide(std::string_view sceneName) {
  if (sceneName.empty() || !engine::Runtime::exists()) return;
  engine::Runtime::current().scenes().unload_async(sceneName);
}

}  // namespace Tavrix
