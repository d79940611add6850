#pragma once

#include "engine/core/component.h"
#include "engine/core/tween.h"
#include "engine/core/vec3.h"

// Moves its own object to a target's current position plus an offset, over `duration`.
class MoveTo : public engine::Component {
 public:
  engine::SceneObject* targetTransform = nullptr;
  float duration = 0.5f;

  engine::TweenHandle Move(engine::Vec3 offset);

 protected:
  void on_wake() override;

 private:
  engine::SceneObject* _transform = nullptr;
};
