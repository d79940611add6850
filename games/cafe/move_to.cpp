/*
 * The target's position and the offset are summed once, at the call, so a target that moves during
 * the tween is not followed.
 */
#include "games/cafe/move_to.h"

#include "engine/core/scene_object.h"
#include "engine/core/tween_runner.h"
#include "engine/log/log.h"

void MoveTo::on_wake() {
  _transform = &object();
}

engine::TweenHandle MoveTo::Move(engine::Vec3 offset) {
  if (!_transform) _transform = &object();
  // Without a target the caller gets an empty handle and nothing moves.
  if (!targetTransform) {
    engine::log::warning("café: MoveTo on \"" + object().name() + "\" has no target");
    return {};
  }
  return engine::tween_world_position(*_transform, targetTransform->world_position() + offset,
                                      duration);
}
