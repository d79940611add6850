#pragma once

#include <cstdint>

#include "games/poster_route/character_blink.h"

// Teshko's portrait blinks three times quickly, then rests: a 7 s cycle.
class TeshkoBlink : public CharacterBlink {
 public:
  std::int32_t flashes() const { return flashCount; }

 protected:
  engine::Routine StartAnim() override;

 private:
  std::int32_t flashCount = 0;
};
