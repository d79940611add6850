/*
 * Filters an object's direct children, in order, down to those a layout group places.
 */
#include "engine/ui/layout_children.h"

#include "engine/core/scene_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

std::vector<RectTransform*> laid_out_children(const SceneObject& object) {
  std::vector<RectTransform*> out;
  for (const auto& child : object.children()) {
    if (!child->active_self() || child->is_destroying()) continue;
    RectTransform* rt = child->get_component<RectTransform>();
    if (!rt) continue;
    // A disabled LayoutElement is disregarded, so its ignore_layout does not exclude the child.
    if (auto* e = child->get_component<LayoutElement>(); e && e->enabled() && e->ignore_layout)
      continue;
    out.push_back(rt);
  }
  return out;
}

}  // namespace engine
