#include "shell/modal_manager.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/platform/log_text.h"
#include "engine/ui/canvas.h"
#include "foundation/data_event.h"
#include "shell/close_modal_background_struct.h"
#include "shell/close_modal_struct.h"
#include "shell/held_back_load.h"
#include "shell/modal_controller.h"
#include "shell/modal_name.h"
#include "shell/open_modal_background_struct.h"
#include "shell/open_modal_struct.h"
#include "shell/raycast_canvas_manager.h"

namespace shell {

using Tavrix::DataEvent;

ModalManager* ModalManager::instance = nullptr;

namespace {
void call(const std::function<void()>& callback) {
  if (callback) callback();
}
}  // namespace

void ModalManager::Initialize() {
  if (!instance) {
    instance = this;
  } else if (instance != this) {
    object().destroy();
  }
  object().mark_survive_scene_changes();
}

void ModalManager::on_destroy() {
  if (instance == this) instance = nullptr;
}

void ModalManager::LoadModalScene(std::string sceneName, std::function<void(bool)> onLoaded) {
  object().start_routine(
      HeldBackLoad(std::move(sceneName), engine::LoadMode::Additive, {}, std::move(onLoaded)));
}

void ModalManager::OpenModal(std::string modalName, bool useBackground,
                             std::function<void()> OnComplete, std::function<void()> OnCloseModal) {
  if (!instance) {
    engine::log::warning("no modal manager is running; '" + engine::log_text(modalName) +
                         "' is not opened");
    return;
  }
  if (!useBackground) {
    instance->openedScenes.push_back(modalName);
    instance->LoadModalScene(modalName, [=](bool loaded) {
      if (!instance) return;
      if (!loaded) {
        instance->CloseModalScene(modalName, {});
        return;
      }
      CalculateNewOders();
      DataEvent::Notify(OpenModalStruct{modalName, OnComplete, OnCloseModal});
    });
    return;
  }
  RaycastCanvasManager::OpenRaycastCanvas([=] {
    if (!instance) return;
    instance->openedScenes.push_back(ModalName::Modal_Background);
    instance->LoadModalScene(ModalName::Modal_Background, [=](bool) {
      // A backdrop that cannot load only costs the dimming; the modal still opens.
      DataEvent::Notify(OpenModalBackgroundStruct{});
      if (!instance) return;
      instance->openedScenes.push_back(modalName);
      instance->LoadModalScene(modalName, [=](bool loaded) {
        if (!instance) return;
        if (!loaded) {
          // Nothing will ever animate or close this modal, so undo its entries and free input.
          instance->CloseModalScene(modalName, [] { RaycastCanvasManager::CloseRaycastCanvas(); });
          return;
        }
        CalculateNewOders();
        RaycastCanvasManager::CloseRaycastCanvas([=] {
          DataEvent::Notify(OpenModalStruct{modalName, OnComplete, OnCloseModal});
        });
      });
    });
  });
}

void ModalManager::CloseModal(std::string modalName, bool immediate, bool useBackground,
                              std::function<void()> OnCloseModal) {
  if (!instance) {
    engine::log::warning("no modal manager is running; '" + engine::log_text(modalName) +
                         "' is not closed");
    return;
  }
  if (immediate) {
    instance->CloseModalScene(modalName, OnCloseModal);
    return;
  }
  auto send_close = [modalName](std::function<void()> afterRemoval) {
    DataEvent::Notify(CloseModalStruct{modalName, [modalName, afterRemoval] {
                                         if (instance)
                                           instance->CloseModalScene(modalName, afterRemoval);
                                       }});
  };
  auto not_held = [modalName] {
    engine::log::warning("close of modal '" + engine::log_text(modalName) +
                         "' ignored: no open modal holds that name");
  };
  if (!useBackground) {
    if (!IsHeldByLiveController(modalName)) {
      not_held();
      call(OnCloseModal);
      return;
    }
    send_close(OnCloseModal);
    return;
  }
  RaycastCanvasManager::OpenRaycastCanvas([=] {
    // Nobody would ever answer the close event, and the blocker opened above would stay open.
    if (!IsHeldByLiveController(modalName)) {
      not_held();
      RaycastCanvasManager::CloseRaycastCanvas([=] { call(OnCloseModal); });
      return;
    }
    DataEvent::Notify(CloseModalBackgroundStruct{});
    send_close([=] { RaycastCanvasManager::CloseRaycastCanvas([=] { call(OnCloseModal); }); });
  });
}

void ModalManager::CloseModalScene(const std::string& modalName, std::function<void()> callback) {
  auto& scenes = engine::Runtime::current().scenes();
  auto it = std::find(openedScenes.begin(), openedScenes.end(), modalName);
  bool hadBackdrop = false;
  if (it != openedScenes.end()) {
    // The backdrop entry of a modal is the one appended right before it; a modal opened without
    // one must not take another modal's entry (or its backdrop scene).
    hadBackdrop = it != openedScenes.begin() && *(it - 1) == ModalName::Modal_Background;
    it = openedScenes.erase(it);
  }
  scenes.unload_async(modalName);
  if (hadBackdrop) {
    openedScenes.erase(it - 1);
    scenes.unload_async(ModalName::Modal_Background);
  }
  CalculateNewOders();
  call(callback);
}

void ModalManager::CalculateNewOders() {
  if (!instance) return;
  std::vector<engine::Canvas*> canvases;
  for (engine::Scene* scene : engine::Runtime::current().scenes().loaded_scenes()) {
    if (!scene->is_live()) continue;
    for (const auto& root : scene->roots()) root->collect_components_in_children(canvases);
  }
  std::erase_if(canvases, [](engine::Canvas* c) { return !c->is_active_and_enabled(); });
  int counter = 1;
  for (const std::string& name : instance->openedScenes) {
    for (engine::Canvas* canvas : canvases) {
      engine::Scene* scene = canvas->object().scene();
      if (!scene || scene->name() != name) continue;
      canvas->set_sorting_order(counter * 100);
      ++counter;
    }
  }
}

bool ModalManager::IsHeldByLiveController(const std::string& modalName) {
  std::vector<ModalController*> controllers;
  for (engine::Scene* scene : engine::Runtime::current().scenes().live_scenes())
    for (const auto& root : scene->roots()) root->collect_components_in_children(controllers);
  return std::any_of(controllers.begin(), controllers.end(), [&](ModalController* c) {
    return c->is_active_and_enabled() && c->thisModalName == modalName;
  });
}

}  // namespace shell
