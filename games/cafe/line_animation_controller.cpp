/*
 * Finds the animator on wake and fires its "fit" trigger on request; without an animator it logs a
 * warning and Fit does nothing.
 */
#include "games/cafe/line_animation_controller.h"

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

// Hashed once, so Fit passes a ready number.
const int LineAnimationController::FitAnimatorHash = engine::Animator::StringToHash("fit");

void LineAnimationController::on_wake() {
  _animator = object().get_component<engine::Animator>();
  if (!_animator)
    engine::log::warning("café puzzle: the piece \"" + object().name() +
                         "\" has no animator; its fit is not animated");
}

void LineAnimationController::Fit() {
  if (_animator) _animator->SetTrigger(FitAnimatorHash);
}
