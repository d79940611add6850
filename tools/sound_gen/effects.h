#pragma once

#include "tools/sound_gen/synth.h"

namespace sound_gen {

// A short, soft tick; `variant` 0..2 shifts its pitch so repeated presses do not sound canned.
StereoBuffer button_click(int variant);
// A bright rising arpeggio for a right answer.
StereoBuffer success();
// Two falling, muted tones for a wrong answer: clear but not harsh.
StereoBuffer wrong_answer();
// A short brass fanfare with a sparkle, for unlocked rewards.
StereoBuffer reward_fanfare();

}  // namespace sound_gen
