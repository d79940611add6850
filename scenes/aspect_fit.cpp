/*
 * Refits the rectangle in every late update, so it follows changes in the parent's size.
 */
#include "scenes/aspect_fit.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace scenes {

void AspectFit::on_late_update() {
  auto* rt = object().get_component<engine::RectTransform>();
  if (!rt || !(aspect > 0)) return;
  const engine::Vec2 parent = rt->parent_size();
  // With aspect 2, a 400 by 300 parent gives min(400, 600) = 400 across and 200 high.
  const float width = std::min(parent.x, parent.y * aspect);
  rt->anchor_min = rt->anchor_max = rt->pivot = {0.5f, 0.5f};
  rt->anchored_position = {};
  rt->set_size({width, width / aspect});
}

}  // namespace scenes
