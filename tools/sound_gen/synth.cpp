/*
 * Mixes mono voices into a stereo float buffer and shapes the result. Voices are summed through
 * add_voice and add without any limit on level, add_room then lays echoes over what is there, and
 * finish brings the mix down to its final peak, so it belongs last. Noise, midi_to_hz and envelope
 * are building blocks for the voice functions a caller passes in.
 */
#include "tools/sound_gen/synth.h"

#include <algorithm>
#include <cmath>

namespace sound_gen {

StereoBuffer::StereoBuffer(std::size_t frames, bool circular)
    : circular_(circular), left_(frames, 0.0f), right_(frames, 0.0f) {}

void StereoBuffer::add(std::int64_t frame, float left, float right) {
  const auto n = static_cast<std::int64_t>(left_.size());
  if (circular_) {
    // The second modulo handles negative frames, as C++ keeps the sign of the remainder: with n =
    // 100, frame -1 becomes -1, then 99.
    frame = ((frame % n) + n) % n;
  } else if (frame < 0 || frame >= n) {
    return;
  }
  left_[static_cast<std::size_t>(frame)] += left;
  right_[static_cast<std::size_t>(frame)] += right;
}

void StereoBuffer::add_voice(double start, double seconds, float gain, float pan,
                             const std::function<float(double)>& voice) {
  const auto first = static_cast<std::int64_t>(std::llround(start * kRate));
  const auto count = static_cast<std::int64_t>(seconds * kRate);
  // Equal-power pan keeps a centred voice as loud as a panned one.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  const float gl = gain * std::cos(angle);
  const float gr = gain * std::sin(angle);
  for (std::int64_t i = 0; i < count; ++i) {
    // The voice sees time from its own start, not the buffer's. A pan of 0 gives both sides about
    // 0.707 of the gain.
    const float s = voice(static_cast<double>(i) / kRate);
    add(first + i, s * gl, s * gr);
  }
}

void StereoBuffer::add_room(float wet, float feedback) {
  // Mutually prime delays, slightly different per side, give a diffuse small room.
  static constexpr int kDelays[2][4] = {{1557, 1617, 1491, 1422}, {1580, 1640, 1514, 1445}};
  const std::size_t n = frames();
  const std::size_t passes = circular_ ? 2 : 1;
  for (int side = 0; side < 2; ++side) {
    std::vector<float>& channel = side == 0 ? left_ : right_;
    const std::vector<float> dry = channel;
    std::vector<float> out(n, 0.0f);
    for (int d : kDelays[side]) {
      std::vector<float> line(static_cast<std::size_t>(d), 0.0f);
      std::size_t pos = 0;
      float damp = 0.0f;
      for (std::size_t k = 0; k < passes * n; ++k) {
        // The slot about to be overwritten was filled d samples ago, so reading it first is what
        // makes the delay.
        const float y = line[pos];
        damp = 0.6f * damp + 0.4f * y;  // darker echoes, like soft furnishings
        line[pos] = dry[k % n] + damp * feedback;
        pos = (pos + 1) % line.size();
        // Only the last pass is kept. On a circular buffer the first pass just fills the delay
        // line with the end of the loop.
        if (k >= (passes - 1) * n) out[k % n] += y * 0.25f;
      }
    }
    for (std::size_t i = 0; i < n; ++i) channel[i] = dry[i] + wet * out[i];
  }
}

void StereoBuffer::finish(float peak) {
  float loudest = 0.0f;
  for (auto* channel : {&left_, &right_}) {
    for (float& s : *channel) {
      s = std::tanh(s);
      loudest = std::max(loudest, std::abs(s));
    }
  }
  // A silent buffer has no peak to scale to, and dividing by it would spread NaN.
  if (loudest <= 0.0f) return;
  const float scale = peak / loudest;
  for (auto* channel : {&left_, &right_}) {
    for (float& s : *channel) s *= scale;
  }
}

float Noise::next() {
  // A nonzero state never becomes zero under these shifts, which is why the constructor replaces a
  // zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

double midi_to_hz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

float envelope(double t, double attack, double decay_rate, double length) {
  if (t < 0 || t >= length) return 0.0f;
  // An attack of 0 never reaches the division, since t is not below it, and starts at full level.
  double e = t < attack ? t / attack : std::exp(-(t - attack) * decay_rate);
  constexpr double kRelease = 0.02;
  if (t > length - kRelease) e *= (length - t) / kRelease;
  return static_cast<float>(e);
}

}  // namespace sound_gen
