#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/scene_builders.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"

namespace scenes {

void build_raycast_canvas_foreground_scene(engine::Scene& scene) {
  engine::SceneObject& canvas = make_canvas(scene, "RaycastCanvas", style::kInputBlockerOrder);
  canvas.add_component<engine::CanvasGroup>().set_blocks_touches(true);
  // Invisible, but a touch target over the whole screen above everything else.
  engine::Image& blocker =
      add_image(make_stretched(canvas, "Blocker").object(), engine::Color::clear());
  blocker.catches_touches = true;
}

}  // namespace scenes
