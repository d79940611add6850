/*
 * Combines group settings by walking from an object up to its root, skipping groups that are not
 * enabled. With no group on the way, alpha is 1 and both flags are true.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

void CanvasGroup::set_alpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

// Nested groups of 0.5 and 0.5 give 0.25.
float CanvasGroup::effective_alpha(const SceneObject& object) {
  float a = 1;
  for (const SceneObject* o = &object; o; o = o->parent())
    for (CanvasGroup* g : o->get_components<CanvasGroup>())
      if (g->enabled()) a *= g->alpha();
  return a;
}

// The first enabled group that does not block decides; groups above cannot undo it.
bool CanvasGroup::effective_blocks_touches(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (CanvasGroup* g : o->get_components<CanvasGroup>())
      if (g->enabled() && !g->blocks_touches()) return false;
  return true;
}

bool CanvasGroup::effective_interactable(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (CanvasGroup* g : o->get_components<CanvasGroup>())
      if (g->enabled() && !g->interactable()) return false;
  return true;
}

}  // namespace engine
