/*
 * Runs modal transitions as chains of callbacks. An open loads the backdrop, then the modal, with
 * the blocker held, and sends the open event as it lets the blocker go. A close takes the blocker
 * again, sends the close events and removes the scenes when the controller reports back. The
 * parallel lists openedScenes and entryOwners tie a modal to its backdrop, while opening,
 * closesAfterOpen and closeRequests track requests whose event is still to be sent. Callbacks may
 * run frames later, so instance is tested again as the steps resume.
 */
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

// Removes a single occurrence: a name requested twice is listed twice, and finishing one request
// must leave the other listed.
void erase_one(std::vector<std::string>& names, const std::string& name) {
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) names.erase(it);
}

void log_not_held(const std::string& modalName) {
  engine::log::warning("close of modal '" + engine::log_text(modalName) +
                       "' ignored: no open modal holds that name");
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

// Additive mode keeps the current screen loaded beneath the modal. The routine is started on the
// manager's own object, which survives scene changes.
void ModalManager::LoadModalScene(std::string sceneName, std::function<void(bool)> onLoaded) {
  object().start_routine(
      HeldBackLoad(std::move(sceneName), engine::LoadMode::Additive, {}, std::move(onLoaded)));
}

// Both lists grow together, so index i describes the same scene in each.
void ModalManager::AddEntry(const std::string& sceneName, int owner) {
  openedScenes.push_back(sceneName);
  entryOwners.push_back(owner);
}

void ModalManager::OpenModal(std::string modalName, bool useBackground,
                             std::function<void()> OnComplete, std::function<void()> OnCloseModal) {
  if (!instance) {
    engine::log::warning("no modal manager is running; '" + engine::log_text(modalName) +
                         "' is not opened");
    return;
  }
  // Numbers start at 1, which leaves 0 free to mean an entry of unknown owner.
  const int owner = ++instance->lastOpen;
  // Listed before any loading starts, so a close that arrives during the load is found to be early
  // and is queued instead of being answered as unknown.
  instance->opening.push_back(modalName);
  // Captures by value, since the strings and callbacks must outlive this call. The event goes
  // first: only then does a controller hold the name, which the queued closes run by FinishOpening
  // depend on.
  auto send_open = [=] {
    DataEvent::Notify(OpenModalStruct{modalName, OnComplete, OnCloseModal});
    if (instance) instance->FinishOpening(modalName);
  };
  if (!useBackground) {
    instance->AddEntry(modalName, owner);
    instance->LoadModalScene(modalName, [=](bool loaded) {
      if (!instance) return;
      if (!loaded) {
        instance->RemoveOpen(owner, modalName, false, {});
        instance->FinishOpening(modalName);
        return;
      }
      // The new scene's canvases can be ordered only now that it is loaded, and this happens
      // before the panel starts to animate.
      CalculateNewOders();
      send_open();
    });
    return;
  }
  instance->HoldBlocker([=] {
    if (!instance) return;
    // The backdrop is listed ahead of its modal so that it is drawn below it: with one canvas each
    // and nothing else open, the backdrop gets order 100 and the modal 200.
    instance->AddEntry(ModalName::Modal_Background, owner);
    instance->LoadModalScene(ModalName::Modal_Background, [=](bool) {
      // A backdrop that cannot load only costs the dimming; the modal still opens.
      DataEvent::Notify(OpenModalBackgroundStruct{});
      if (!instance) return;
      instance->AddEntry(modalName, owner);
      instance->LoadModalScene(modalName, [=](bool loaded) {
        if (!instance) return;
        if (!loaded) {
          // Nothing will ever animate or close this modal, so undo its entries and free input.
          instance->RemoveOpen(owner, modalName, false, [] { instance->ReleaseBlocker({}); });
          instance->FinishOpening(modalName);
          return;
        }
        CalculateNewOders();
        // The open event is passed on as the release callback, so this transition's hold is given
        // up before the modal is told to animate.
        instance->ReleaseBlocker(send_open);
      });
    });
  });
}

// The hold is counted before the blocker is requested, so a release by another transition in the
// meantime cannot take it down.
void ModalManager::HoldBlocker(std::function<void()> onOpen) {
  ++blockerHolds;
  RaycastCanvasManager::OpenRaycastCanvas(std::move(onOpen));
}

void ModalManager::ReleaseBlocker(std::function<void()> onClosed) {
  if (blockerHolds > 0) --blockerHolds;
  // With two transitions in flight the count is 2: the first release leaves 1 and only runs its
  // callback, the second reaches 0 and closes the blocker.
  if (blockerHolds > 0) {
    call(onClosed);
    return;
  }
  RaycastCanvasManager::CloseRaycastCanvas(std::move(onClosed));
}

void ModalManager::FinishOpening(const std::string& modalName) {
  erase_one(opening, modalName);
  // Waiting closes are taken out of the list before they run. CloseModal treats a name still in
  // closesAfterOpen as already closing and would ignore it; a running close may also change the
  // list.
  std::vector<std::function<void()>> waiting;
  std::erase_if(closesAfterOpen, [&](auto& pending) {
    if (pending.first != modalName) return false;
    waiting.push_back(std::move(pending.second));
    return true;
  });
  for (auto& close : waiting) close();
}

void ModalManager::CloseModal(std::string modalName, bool immediate, bool useBackground,
                              std::function<void()> OnCloseModal) {
  if (!instance) {
    engine::log::warning("no modal manager is running; '" + engine::log_text(modalName) +
                         "' is not closed");
    return;
  }
  // An immediate close skips the animation, the blocker and the checks below, and goes straight to
  // removing the scenes.
  if (immediate) {
    instance->CloseModalScene(modalName, OnCloseModal);
    return;
  }
  // Two quick taps on a close button, or a close sent while the close animation runs: the first
  // close alone answers, and the blocker stays up until it is done.
  if (IsClosing(modalName)) {
    engine::log::info("close of modal '" + engine::log_text(modalName) +
                      "' ignored: it is already closing");
    return;
  }
  if (!IsHeldByLiveController(modalName)) {
    auto& opening = instance->opening;
    if (std::find(opening.begin(), opening.end(), modalName) != opening.end()) {
      // Its controller takes the name only with the open event; close it right after that.
      instance->closesAfterOpen.emplace_back(
          modalName, [=] { CloseModal(modalName, false, useBackground, OnCloseModal); });
      return;
    }
    // Nobody would ever answer the close event. The blocker is left alone: another transition
    // may be holding it up.
    log_not_held(modalName);
    call(OnCloseModal);
    return;
  }
  // Marks the modal as closing while the blocker loads; its controller still holds the name then
  // and reports no closing of its own.
  instance->closeRequests.push_back(modalName);
  if (!useBackground) {
    instance->SendClose(modalName, false, OnCloseModal);
    return;
  }
  // The blocker stays held through the animation and the removal, and OnCloseModal is handed to
  // the release at the end.
  instance->HoldBlocker([=] {
    if (!instance) return;
    instance->SendClose(modalName, true, [=] {
      if (instance) instance->ReleaseBlocker(OnCloseModal);
    });
  });
}

void ModalManager::SendClose(const std::string& modalName, bool withBackdrop,
                             std::function<void()> afterRemoval) {
  // From here on the controller's own close state says that this modal is closing.
  erase_one(closeRequests, modalName);
  if (!IsHeldByLiveController(modalName)) {
    // It went away while the blocker was loading (a screen change, an immediate close).
    log_not_held(modalName);
    call(afterRemoval);
    return;
  }
  // Sent just before the modal's own close event, so the backdrop fades while the panel shrinks.
  // Only the modal's callback leads to the removal.
  if (withBackdrop) DataEvent::Notify(CloseModalBackgroundStruct{});
  DataEvent::Notify(CloseModalStruct{modalName, [modalName, afterRemoval] {
                                       if (instance)
                                         instance->CloseModalScene(modalName, afterRemoval);
                                     }});
}

void ModalManager::CloseModalScene(const std::string& modalName, std::function<void()> callback) {
  entryOwners.resize(openedScenes.size(), 0);
  // Picks the first entry with this name, so of two open copies the older request is removed. An
  // unlisted name gives owner 0: no entry is removed, but the unload is still requested and the
  // callback still runs.
  auto it = std::find(openedScenes.begin(), openedScenes.end(), modalName);
  const int owner = it == openedScenes.end() ? 0 : entryOwners[it - openedScenes.begin()];
  RemoveOpen(owner, modalName, true, std::move(callback));
}

void ModalManager::RemoveOpen(int owner, const std::string& modalName, bool unloadModal,
                              std::function<void()> callback) {
  auto& scenes = engine::Runtime::current().scenes();
  // Someone may have edited the list by hand: an entry of unknown owner (0) goes by its name
  // alone, and brings no backdrop entry with it.
  entryOwners.resize(openedScenes.size(), 0);
  // Matching on owner as well as name picks the right backdrop. With backdrop and modal entries
  // owned 1, 1, 2, 2, closing the first modal removes both entries of owner 1 and leaves 2, 2.
  auto remove_entry = [&](const std::string& name) {
    for (std::size_t i = 0; i < openedScenes.size(); ++i) {
      if (openedScenes[i] != name || (owner != 0 && entryOwners[i] != owner)) continue;
      openedScenes.erase(openedScenes.begin() + static_cast<std::ptrdiff_t>(i));
      entryOwners.erase(entryOwners.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    return false;
  };
  remove_entry(modalName);
  // After a failed load there is no modal scene to unload, so callers pass false and only the
  // entries go.
  if (unloadModal) scenes.unload_async(modalName);
  // A modal opened without the backdrop brought none, and must not take another modal's.
  if (owner != 0 && remove_entry(ModalName::Modal_Background))
    scenes.unload_async(ModalName::Modal_Background);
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
  // The counter runs on across scenes: if the first listed scene has two canvases they get 100 and
  // 200, and the next scene's canvas gets 300.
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

namespace {
std::vector<ModalController*> live_controllers() {
  std::vector<ModalController*> controllers;
  for (engine::Scene* scene : engine::Runtime::current().scenes().live_scenes())
    for (const auto& root : scene->roots()) root->collect_components_in_children(controllers);
  // A disabled controller has dropped its bus subscriptions and could not answer a close event, so
  // it does not count as holding a modal.
  std::erase_if(controllers, [](ModalController* c) { return !c->is_active_and_enabled(); });
  return controllers;
}
}  // namespace

bool ModalManager::IsHeldByLiveController(const std::string& modalName) {
  // "None" is what a free controller holds, not a modal.
  if (modalName == ModalName::None) return false;
  auto controllers = live_controllers();
  return std::any_of(controllers.begin(), controllers.end(),
                     [&](ModalController* c) { return c->thisModalName == modalName; });
}

// Covers the stages of a close in turn: waiting for the blocker, queued behind an unfinished open,
// and animating. The instance must exist; CloseModal checks that before calling.
bool ModalManager::IsClosing(const std::string& modalName) {
  const auto& requests = instance->closeRequests;
  if (std::find(requests.begin(), requests.end(), modalName) != requests.end()) return true;
  for (const auto& pending : instance->closesAfterOpen)
    if (pending.first == modalName) return true;
  auto controllers = live_controllers();
  return std::any_of(controllers.begin(), controllers.end(),
                     [&](ModalController* c) { return c->ClosingModalName() == modalName; });
}

}  // namespace shell
