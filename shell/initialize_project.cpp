#include "shell/initialize_project.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "shell/manager.h"

namespace shell {

InitializeProject* InitializeProject::initializeProject = nullptr;

void InitializeProject::on_wake() {
  if (initializeProject) {
    if (initializeProject != this) object().destroy();
    return;
  }
  initializeProject = this;
  object().mark_survive_scene_changes();
  // The bootstrap's object now lives among the survivors, so the copies made beside it are
  // top-level objects that outlast every scene change from the start.
  engine::Scene* scene = object().scene();
  if (!scene) return;
  for (std::size_t i = 0; i < managers.size(); ++i) {
    if (!managers[i]) {
      engine::log::warning("manager template " + std::to_string(i) + " is empty; skipped");
      continue;
    }
    Manager* copy = managers[i](*scene);
    if (!copy) {
      engine::log::warning("manager template " + std::to_string(i) + " made no manager; skipped");
      continue;
    }
    copy->Initialize();
  }
}

void InitializeProject::on_destroy() {
  if (initializeProject == this) initializeProject = nullptr;
}

}  // namespace shell
