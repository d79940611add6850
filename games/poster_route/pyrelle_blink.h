#pragma once

#include "games/poster_route/character_blink.h"

// Pyrelle's portrait blinks: B (eyes closed) for 0.5 s, then A for 2 s, over and over.
class PyrelleBlink : public CharacterBlink {
 protected:
  engine::Routine StartAnim() override;
};
