#pragma once

#include <functional>

namespace sound_gen {

// Each returns a voice: a function of time since the note began, roughly in -1..1.
std::function<float(double)> electric_piano(double hz, double length);
std::function<float(double)> upright_bass(double hz, double length);
std::function<float(double)> vibraphone(double hz, double length);
std::function<float(double)> brass(double hz, double length);
std::function<float(double)> soft_kick(double length);
// Filtered noise: short and bright for a hat, long and soft for a brush sweep. `tone` 1 keeps
// every high; lower values roll them off (0.35 is about 3 kHz).
std::function<float(double)> brush(unsigned seed, double decay_rate, double length,
                                   float tone = 1.0f);

}  // namespace sound_gen
