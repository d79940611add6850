#pragma once

#include "engine/core/component.h"

namespace engine {

class SceneObject;

// Fades, blocks or disables a whole subtree. Values multiply down the hierarchy: the
// effective alpha is the product of every group above, and one group that does not block
// touches (or is not interactable) makes its whole subtree so. Blocking is by the flag alone:
// a fully transparent group that blocks still catches touches.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void set_alpha(float alpha);
  bool blocks_touches() const { return blocks_touches_; }
  void set_blocks_touches(bool blocks) { blocks_touches_ = blocks; }
  bool interactable() const { return interactable_; }
  void set_interactable(bool interactable) { interactable_ = interactable; }

  // Effective values at an object, through every enabled group on it and above it.
  static float effective_alpha(const SceneObject& object);
  static bool effective_blocks_touches(const SceneObject& object);
  static bool effective_interactable(const SceneObject& object);

 private:
  float alpha_ = 1;
  bool blocks_touches_ = true;
  bool interactable_ = true;
};

}  // namespace engine
