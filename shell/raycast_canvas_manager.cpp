#include "shell/raycast_canvas_manager.h"

#include <algorithm>

#include "engine/core/routine_waits.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "shell/held_back_load.h"

namespace shell {

RaycastCanvasManager* RaycastCanvasManager::instance = nullptr;

bool RaycastCanvasManager::IsBlocking() {
  return instance && (instance->isSceneOpen || instance->isToBeOpen);
}

void RaycastCanvasManager::Initialize() {
  if (!instance) {
    instance = this;
  } else if (instance != this) {
    object().destroy();
  }
  object().mark_survive_scene_changes();
}

void RaycastCanvasManager::on_destroy() {
  if (instance == this) instance = nullptr;
}

void RaycastCanvasManager::OpenRaycastCanvas(std::function<void()> OnComplete) {
  if (!instance) {
    // Without a blocker the transition still has to go on; it just cannot stop touches.
    engine::log::warning("no input blocker is running; touches stay open during this transition");
    if (OnComplete) OnComplete();
    return;
  }
  RaycastCanvasManager& self = *instance;
  self.isToBeOpen = true;
  if (!self.isSceneOpen) {
    self.isSceneOpen = true;
    self.object().start_routine(
        HeldBackLoad(self.sceneName, engine::LoadMode::Additive, {}, [OnComplete](bool) {
          if (OnComplete) OnComplete();
        }));
    return;
  }
  engine::log::info("Raycast Canvas Já Aberto");
  if (OnComplete) OnComplete();
}

void RaycastCanvasManager::CloseRaycastCanvas(std::function<void()> OnComplete) {
  if (!instance) {
    if (OnComplete) OnComplete();
    return;
  }
  RaycastCanvasManager& self = *instance;
  self.isToBeOpen = false;
  self.isSceneOpen = false;
  engine::Runtime::current().scenes().unload_async(self.sceneName);
  if (OnComplete) OnComplete();
  self.closeLoopHandle.stop();
  self.closeLoopHandle = self.object().start_routine(self.TryCloseModalLoop());
}

engine::Routine RaycastCanvasManager::TryCloseModalLoop() {
  // A close that arrives while the overlay is still loading cannot unload it yet, so the request
  // is repeated every frame until the scene is no longer listed or someone wants it open again.
  bool again = true;
  while (again) {
    auto& scenes = engine::Runtime::current().scenes();
    auto names = scenes.listed_scene_names();
    again = std::find(names.begin(), names.end(), sceneName) != names.end() && !isToBeOpen;
    scenes.unload_async(sceneName);
    co_await engine::next_frame();
  }
}

}  // namespace shell
