/*
 * Turns a back press into a click on one button, chosen anew at each press. on_update asks Target,
 * which looks for the topmost modal's close button or, with no modal open, the active scene's back
 * button. Both are found by object name, so renaming such a button in a scene leaves the key
 * without a target there. The static instance keeps one handler in charge across scene changes.
 */
#include "shell/back_key_handler.h"

#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "shell/modal_controller.h"
#include "shell/modal_manager.h"
#include "shell/modal_name.h"
#include "shell/raycast_canvas_manager.h"

namespace shell {

BackKeyHandler* BackKeyHandler::instance = nullptr;

namespace {

// Hidden buttons and those not accepting clicks are passed over, so the key cannot do what a touch
// could not.
bool usable(engine::Button* button) {
  return button && button->object().active_in_hierarchy() && button->accepts_clicks();
}

// The name of the modal drawn on top, or empty when none is open.
std::string topmost_modal() {
  if (!ModalManager::instance) return {};
  const auto& opened = ModalManager::instance->openedScenes;
  // Read from the end, where the newest entry is taken to be. The backdrop's entry is skipped, so
  // a list holding only Modal_Background counts as no modal open.
  for (auto it = opened.rbegin(); it != opened.rend(); ++it)
    if (*it != ModalName::Modal_Background) return *it;
  return {};
}

// A usable button of that name in the scene, or null.
engine::Button* button_named(const engine::Scene& scene, const char* name) {
  std::vector<engine::Button*> buttons;
  for (const auto& root : scene.roots()) root->collect_components_in_children(buttons);
  // An unusable button of the right name does not end the search; a later usable one can still
  // match.
  for (engine::Button* b : buttons)
    if (b->object().name() == name && usable(b)) return b;
  return nullptr;
}

// The close button of the newest scene of `modalName`, once its controller holds the modal
// (opened, not closing).
engine::Button* close_button_of(const std::string& modalName) {
  auto scenes = engine::Runtime::current().scenes().loaded_scenes();
  for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
    if ((*it)->name() != modalName) continue;
    std::vector<ModalController*> controllers;
    for (const auto& root : (*it)->roots()) root->collect_components_in_children(controllers);
    for (ModalController* c : controllers)
      if (c->thisModalName == modalName)
        return button_named(**it, BackKeyHandler::kCloseButtonName);
    // The newest scene of that name decides alone: while no controller in it holds the modal, the
    // answer is null and older scenes are not tried.
    return nullptr;
  }
  return nullptr;
}

engine::Button* screen_back_button() {
  engine::Scene* active = engine::Runtime::current().scenes().active_scene();
  return active ? button_named(*active, BackKeyHandler::kBackButtonName) : nullptr;
}

}  // namespace

void BackKeyHandler::on_wake() {
  if (instance && instance != this) {
    object().destroy();
    return;
  }
  instance = this;
  object().mark_survive_scene_changes();
}

void BackKeyHandler::on_destroy() {
  // A duplicate being destroyed must not clear the pointer to the handler in charge.
  if (instance == this) instance = nullptr;
}

engine::Button* BackKeyHandler::Target() {
  if (!engine::Runtime::exists() || RaycastCanvasManager::IsBlocking()) return nullptr;
  const std::string modal = topmost_modal();
  // An open modal settles the answer even when its close button is null, so the press does not
  // fall through to the screen behind it.
  if (!modal.empty()) {
    return close_button_of(modal);
  }
  return screen_back_button();
}

void BackKeyHandler::on_update() {
  if (instance != this || !engine::Input::exists()) return;
  if (!engine::Input::current().back_pressed_this_frame()) return;
  if (engine::Button* target = Target()) target->click();
}

}  // namespace shell
