/*
 * Creates the named child under the parent, then returns the RectTransform added to it.
 */
#include "engine/ui/ui_object.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform& add_ui_child(SceneObject& parent, std::string name) {
  return parent.create_child(std::move(name)).add_component<RectTransform>();
}

}  // namespace engine
