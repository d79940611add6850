/*
 * Turns the arc by working out its angle from the time since waking, not by adding up frames, so
 * uneven frames cause no drift.
 */
#include "scenes/loading_spinner.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/image.h"

namespace scenes {

namespace {
double unscaled_now() {
  // Without a runtime the clock reads 0 and the arc stands still.
  return engine::Runtime::exists() ? engine::Runtime::current().time().unscaled_time() : 0;
}
}  // namespace

void LoadingSpinner::on_wake() {
  started_ = unscaled_now();
}

float LoadingSpinner::start_degrees() const {
  return arc_ ? arc_->arc_start_degrees : 0;
}

void LoadingSpinner::on_update() {
  if (!arc_) return;
  const double turns = (unscaled_now() - started_) / kTurnSeconds;
  // Starts at the top (90) and falls, which is clockwise: a quarter turn gives 0, half a turn
  // gives -90, wrapped to 270 below.
  const double degrees = 90.0 - 360.0 * (turns - std::floor(turns));
  arc_->arc_start_degrees = static_cast<float>(degrees < 0 ? degrees + 360.0 : degrees);
}

}  // namespace scenes
