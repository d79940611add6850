#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
}

// Teshko's portrait blinks three times quickly, then rests: a 7 s cycle.
class TeshkoBlink : public engine::Component {
 public:
  engine::Image* imageA = nullptr;
  engine::Image* imageB = nullptr;

  std::int32_t flashes() const { return flashCount; }

 protected:
  void on_start() override { start_routine(StartAnim()); }

 private:
  engine::Routine StartAnim();
  std::int32_t flashCount = 0;
};
