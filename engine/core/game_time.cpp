#include "engine/core/game_time.h"

namespace engine {

void GameTime::advance(double unscaled_delta) {
  if (unscaled_delta < 0) unscaled_delta = 0;
  ++frame_count_;
  unscaled_delta_ = unscaled_delta;
  delta_ = unscaled_delta * time_scale_;
  time_ += delta_;
  unscaled_time_ += unscaled_delta;
  // The accumulator keeps the remainder so physics steps neither drift nor bunch up.
  fixed_accumulator_ += delta_;
  fixed_steps_this_frame_ = 0;
  constexpr double kEpsilon = 1e-9;
  while (fixed_accumulator_ + kEpsilon >= fixed_step_) {
    fixed_accumulator_ -= fixed_step_;
    ++fixed_steps_this_frame_;
    ++fixed_step_count_;
  }
}

}  // namespace engine
