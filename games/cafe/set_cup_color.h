#pragma once

#include <cstdint>

#include "engine/core/color.h"

// The colour holder `id` is to show.
struct SetCupColor {
  std::int32_t id = 0;
  engine::Color color;
};
