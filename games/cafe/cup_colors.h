/*
 * Names four opaque colours, each given as red, green, blue and alpha from 0 to 1.
 */
#pragma once

#include "engine/core/color.h"

// The holders' feedback colours.
struct CupColors {
  static constexpr engine::Color Red{1, 0, 0, 1};
  static constexpr engine::Color Green{0, 1, 0, 1};
  static constexpr engine::Color Yellow{1, 0.92156863f, 0.015686275f, 1};
  static constexpr engine::Color White{1, 1, 1, 1};
};
