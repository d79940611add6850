#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
}

// Pyrelle's portrait blinks: B (eyes closed) for 0.5 s, then A for 2 s, over and over.
class PyrelleBlink : public engine::Component {
 public:
  engine::Image* imageA = nullptr;
  engine::Image* imageB = nullptr;

 protected:
  void on_start() override { start_routine(StartAnim()); }

 private:
  engine::Routine StartAnim();
};
