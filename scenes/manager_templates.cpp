/*
 * Builds the app-wide managers, each on its own object in the scene it is given. The list holds
 * the functions rather than finished managers, so nothing is created until a caller runs one with
 * a scene. Each returns a pointer to a component that lives on a scene object, so callers should
 * not delete it.
 */
#include "scenes/manager_templates.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/fade_manager.h"
#include "shell/modal_manager.h"
#include "shell/raycast_canvas_manager.h"

namespace scenes {

shell::Manager* make_fade_manager(engine::Scene& scene) {
  engine::SceneObject& root = make_canvas(scene, "FadeManager", style::kFadeOverlayOrder);
  engine::CanvasGroup& group = root.add_component<engine::CanvasGroup>();
  // Starts fully clear, so adding the manager does not black out the screen.
  group.set_alpha(0);
  // The overlay never takes touches itself: the input blocker does that during each fade, and a
  // clear overlay must let the screen below be used.
  group.set_blocks_touches(false);
  engine::SceneObject& background = make_stretched(root, "Overlay").object();
  engine::Image& image = add_image(background, engine::Color::black());
  image.catches_touches = false;
  // The manager gets both the group, which carries the overlay's alpha, and the black image inside
  // it.
  return &root.add_component<shell::FadeManager>(&group, &image);
}

shell::Manager* make_modal_manager(engine::Scene& scene) {
  return &scene.create_object("ModalManager").add_component<shell::ModalManager>();
}

shell::Manager* make_raycast_canvas_manager(engine::Scene& scene) {
  return &scene.create_object("RaycastCanvasManager").add_component<shell::RaycastCanvasManager>();
}

std::vector<shell::ManagerTemplate> manager_templates() {
  return {make_fade_manager, make_modal_manager, make_raycast_canvas_manager};
}

}  // namespace scenes
