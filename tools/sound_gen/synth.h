#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sound_gen {

constexpr int kRate = 44100;

// A stereo buffer. When `circular`, notes running past the end wrap to the start, which is
// what makes a music loop seamless: the tail of the last bar rings on into the first.
class StereoBuffer {
 public:
  StereoBuffer(std::size_t frames, bool circular);

  std::size_t frames() const { return left_.size(); }
  void add(std::int64_t frame, float left, float right);
  // Adds `voice(t)` for `seconds` starting at `start` seconds, panned (-1 left .. 1 right).
  void add_voice(double start, double seconds, float gain, float pan,
                 const std::function<float(double)>& voice);
  // A damped comb-filter room, mixed in at `wet`. On a circular buffer it runs twice round so
  // the echo of the end is already present at the start.
  void add_room(float wet, float feedback);
  // Soft saturation, then scaling so the loudest sample sits at `peak`.
  void finish(float peak);

  const std::vector<float>& left() const { return left_; }
  const std::vector<float>& right() const { return right_; }

 private:
  bool circular_;
  std::vector<float> left_;
  std::vector<float> right_;
};

// Deterministic noise in -1..1 (xorshift), one generator per sound.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float next();

 private:
  std::uint32_t state_;
};

double midi_to_hz(double note);
// Attack-then-exponential-decay envelope, with a short release at `length` so nothing clicks.
float envelope(double t, double attack, double decay_rate, double length);

}  // namespace sound_gen
