/*
 * Keeps scaled and unscaled time side by side and tells how many fixed steps each frame owes.
 * Everything moves only in advance, so the getters hold steady between calls and a new time scale
 * first shows in the next delta.
 */
#pragma once

#include <cstdint>

namespace engine {

// The frame clock: game time follows the time scale, unscaled time does not.
class GameTime {
 public:
  void advance(double unscaled_delta);

  double time() const { return time_; }
  double unscaled_time() const { return unscaled_time_; }
  double delta() const { return delta_; }
  double unscaled_delta() const { return unscaled_delta_; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
  std::int64_t frame_count() const { return frame_count_; }

  double fixed_step() const { return fixed_step_; }
  // A step of zero or less is ignored, since the loop in advance could never use up the
  // accumulator with it.
  void set_fixed_step(double step) { fixed_step_ = step > 0 ? step : fixed_step_; }
  std::int64_t fixed_step_count() const { return fixed_step_count_; }
  int fixed_steps_this_frame() const { return fixed_steps_this_frame_; }

 private:
  double time_ = 0;
  double unscaled_time_ = 0;
  double delta_ = 0;
  double unscaled_delta_ = 0;
  float time_scale_ = 1;
  std::int64_t frame_count_ = 0;
  double fixed_step_ = 0.02;
  // Scaled time not yet spent on steps: from empty, a delta of 0.05 yields two steps of 0.02 and
  // leaves 0.01.
  double fixed_accumulator_ = 0;
  std::int64_t fixed_step_count_ = 0;
  int fixed_steps_this_frame_ = 0;
};

}  // namespace engine
