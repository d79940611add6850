/*
 * Builds the dimming layer behind modals: a stretched image on a canvas whose group is handed to
 * ModalBackgroundUI, which in turn goes to the controller.
 */
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/scene_builders.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/modal_background_controller.h"
#include "shell/modal_background_ui.h"

namespace scenes {

void build_modal_background_scene(engine::Scene& scene) {
  engine::SceneObject& canvas = make_canvas(scene, "ModalBackgroundCanvas");
  engine::CanvasGroup& group = canvas.add_component<engine::CanvasGroup>();
  // The layer starts invisible. The group sits on the canvas, so its one alpha fades everything
  // below it, whatever colour the image has.
  group.set_alpha(0);
  // The dimming layer also keeps touches away from the screen under the modal.
  add_image(make_stretched(canvas, "Dim").object(), style::kBackdrop).catches_touches = true;
  auto& ui = canvas.add_component<shell::ModalBackgroundUI>(&group);
  canvas.add_component<shell::ModalBackgroundController>(&ui);
}

}  // namespace scenes
