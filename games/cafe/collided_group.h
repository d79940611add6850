#pragma once

#include <cstdint>

// A cup holder's contact change: the upper area of holder `colliderId` started (entered) or
// stopped touching holder `myColliderId`.
struct CollidedGroup {
  bool entered = false;
  std::int32_t myColliderId = 0;
  std::int32_t colliderId = 0;
};
