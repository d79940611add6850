#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/routine_waits.h"

namespace engine {
class Image;
}

// What the character blinks share: two pictures of the portrait, A (eyes open) and B (eyes
// closed), tinted white with only their alpha moving, and a routine started on the first frame
// that runs as long as the object is active. Each blink writes its own rhythm in StartAnim.
class CharacterBlink : public engine::Component {
 public:
  static constexpr double kCrossFadeSeconds = 0.5;

  engine::Image* imageA = nullptr;
  engine::Image* imageB = nullptr;

 protected:
  void on_start() override { start_routine(StartAnim()); }
  virtual engine::Routine StartAnim() = 0;

  // B at once (the routines start with the eyes closed).
  void ShowBAtOnce();
  // Starts the 0.5 s cross-fade to A (eyesOpen) or to B, and waits `seconds` from its start.
  engine::WaitSeconds CrossFadeAndWait(bool eyesOpen, double seconds);
};
