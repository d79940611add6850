#pragma once

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
};

// The ease used when a caller names none.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Maps progress t in 0..1 to eased progress; back eases leave 0..1 on purpose.
float apply_ease(Ease ease, float t);
std::string_view ease_name(Ease ease);

}  // namespace engine
