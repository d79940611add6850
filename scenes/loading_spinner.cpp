#include "scenes/loading_spinner.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/ui_kit.h"

namespace scenes {

void LoadingSpinner::on_wake() {
  const float radius = (diameter_ - thickness_) / 2;
  for (int i = 0; i < kDotCount; ++i) {
    const double a = 2 * std::numbers::pi * i / kDotCount;
    engine::RectTransform& rt = make_rect(
        object(), "Dot" + std::to_string(i), {0.5f, 0.5f},
        {static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a))},
        {thickness_, thickness_});
    engine::Image& dot = add_image(rt.object(), color_, thickness_ / 2);
    dot.catches_touches = false;
    dots_.push_back(&dot);
  }
  if (engine::Runtime::exists()) started_ = engine::Runtime::current().time().unscaled_time();
  paint();
}

void LoadingSpinner::on_update() {
  if (!engine::Runtime::exists()) return;
  const double turns =
      (engine::Runtime::current().time().unscaled_time() - started_) / kTurnSeconds;
  const double fraction = turns - std::floor(turns);
  head_degrees_ = static_cast<float>(90.0 - 360.0 * fraction);
  paint();
}

void LoadingSpinner::paint() {
  for (int i = 0; i < static_cast<int>(dots_.size()); ++i) {
    const float dotDegrees = 360.0f * static_cast<float>(i) / kDotCount;
    // How far the dot lies behind the head, along the clockwise motion.
    float behind = std::fmod(dotDegrees - head_degrees_, 360.0f);
    if (behind < 0) behind += 360.0f;
    float alpha = kTrackAlpha;
    if (behind <= kArcDegrees) alpha = 1.0f - (1.0f - kTrackAlpha) * (behind / kArcDegrees) * 0.85f;
    dots_[static_cast<std::size_t>(i)]->color =
        engine::lerp(background_, color_, alpha).with_alpha(1);
  }
}

}  // namespace scenes
