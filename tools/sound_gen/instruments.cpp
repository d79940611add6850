#include "tools/sound_gen/instruments.h"

#include <array>
#include <cmath>
#include <memory>

#include "tools/sound_gen/synth.h"

namespace sound_gen {
namespace {

constexpr double kTau = 6.283185307179586;

}  // namespace

std::function<float(double)> electric_piano(double hz, double length) {
  return [hz, length](double t) {
    const double body =
        std::sin(kTau * hz * t) + 0.25 * std::sin(kTau * 2 * hz * t) * std::exp(-t * 4.0);
    // The bell-like tine at the attack is what makes it read as an electric piano.
    const double tine = 0.18 * std::sin(kTau * 7.02 * hz * t) * std::exp(-t * 18.0);
    const double tremolo = 1.0 - 0.12 * (0.5 + 0.5 * std::sin(kTau * 4.2 * t));
    return static_cast<float>((body + tine) * tremolo * envelope(t, 0.006, 1.3, length));
  };
}

std::function<float(double)> upright_bass(double hz, double length) {
  return [hz, length](double t) {
    const double s = std::sin(kTau * hz * t) +
                     0.3 * std::sin(kTau * 2 * hz * t) * std::exp(-t * 6.0) +
                     0.08 * std::sin(kTau * 3 * hz * t) * std::exp(-t * 12.0);
    return static_cast<float>(s * envelope(t, 0.008, 2.2, length));
  };
}

std::function<float(double)> vibraphone(double hz, double length) {
  return [hz, length](double t) {
    const double s =
        std::sin(kTau * hz * t) + 0.12 * std::sin(kTau * 4.0 * hz * t) * std::exp(-t * 6.0);
    const double motor = 1.0 - 0.25 * (0.5 + 0.5 * std::sin(kTau * 5.5 * t));
    return static_cast<float>(s * motor * envelope(t, 0.004, 1.6, length));
  };
}

std::function<float(double)> brass(double hz, double length) {
  return [hz, length](double t) {
    // Brightness grows over the attack, as a player's breath does.
    const double bright = std::min(1.0, t / 0.06);
    double s = 0;
    for (int k = 1; k <= 8; ++k) {
      s += std::sin(kTau * k * hz * t * (1.0 + 0.0015 * std::sin(kTau * 5.0 * t))) / k *
           std::pow(bright, k - 1);
    }
    return static_cast<float>(0.6 * s * envelope(t, 0.03, 0.7, length));
  };
}

std::function<float(double)> soft_kick(double length) {
  return [length](double t) {
    const double phase = kTau * (50.0 * t + 6.0 * (1.0 - std::exp(-t * 25.0)));
    return static_cast<float>(std::sin(phase) * envelope(t, 0.002, 14.0, length));
  };
}

std::function<float(double)> brush(unsigned seed, double decay_rate, double length, float tone) {
  auto noise = std::make_shared<Noise>(seed);
  auto state = std::make_shared<std::array<float, 3>>();  // previous sample, two filter stages
  return [noise, state, decay_rate, length, tone](double t) {
    // The difference of successive samples tilts the noise towards the highs; the two one-pole
    // stages after it take the hiss off a sweep.
    auto& s = *state;
    const float n = noise->next();
    const float high = n - s[0];
    s[0] = n;
    s[1] += tone * (high - s[1]);
    s[2] += tone * (s[1] - s[2]);
    return 0.5f * s[2] * envelope(t, 0.003, decay_rate, length);
  };
}

}  // namespace sound_gen
