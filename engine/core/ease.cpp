/*
 * Evaluates easing curves as closed formulas of progress, and gives each curve its name as text.
 * The Out forms are the In forms turned end for end, and the InOut forms join a half-size copy of
 * each at t = 0.5.
 */
#include "engine/core/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Sets how far the back eases overshoot: with this value InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

float apply_ease(Ease ease, float t) {
  // Clamping here makes both ends exact for every curve, so overshoot occurs only strictly between
  // them.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      // u runs from -1 to 0; at t = 0.5 it is -0.5, giving -0.125 + 1 = 0.875.
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      constexpr float s = kBack * 1.525f;
      // u covers 0..2, one unit per half; both branches give 0.5 where they meet at u = 1.
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
  }
  // Reached only by a value that is not one of the enumerators.
  return t;
}

std::string_view ease_name(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
  }
  return "?";
}

}  // namespace engine
