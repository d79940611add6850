#pragma once

#include "tools/sound_gen/synth.h"

namespace sound_gen {

// The menu's café-lounge loop: eight bars of swung electric piano, walking bass, brushes and a
// vibraphone tune at 80 beats a minute, 24 seconds that join end to start without a seam.
StereoBuffer cafe_lounge_loop();

}  // namespace sound_gen
