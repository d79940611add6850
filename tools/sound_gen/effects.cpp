/*
 * Builds the sound effects by layering voices into a buffer of fixed length. Voices go in first,
 * success() and reward_fanfare() then add a room, and finish() comes last. A voice is a function
 * of the seconds since its own start, so its place in the effect comes only from the start time
 * given to add_voice().
 */
#include "tools/sound_gen/effects.h"

#include <cmath>

#include "tools/sound_gen/instruments.h"

namespace sound_gen {
namespace {

constexpr double kTau = 6.283185307179586;

StereoBuffer buffer(double seconds) {
  return StereoBuffer(static_cast<std::size_t>(seconds * kRate), false);
}

}  // namespace

StereoBuffer button_click(int variant) {
  auto out = buffer(0.09);
  // Variants 0, 1 and 2 sound at 1650, 1790 and 1930 Hz.
  const double hz = 1650.0 + 140.0 * variant;
  out.add_voice(0.0, 0.08, 0.6f, 0.0f, [hz](double t) {
    return static_cast<float>(std::sin(kTau * hz * t) * envelope(t, 0.0008, 70.0, 0.08));
  });
  out.add_voice(0.0, 0.02, 0.25f, 0.0f, brush(77u + static_cast<unsigned>(variant), 250.0, 0.02));
  out.add_voice(0.0, 0.08, 0.35f, 0.0f, [](double t) {
    return static_cast<float>(std::sin(kTau * 420.0 * t) * envelope(t, 0.001, 55.0, 0.08));
  });
  out.finish(0.6f);
  return out;
}

StereoBuffer success() {
  auto out = buffer(1.1);
  const int notes[] = {74, 78, 81, 86};  // D F# A D
  for (int i = 0; i < 4; ++i) {
    // Each note is shortened by its own delay, so all four end together: the last starts at 0.24
    // s, lasts 0.86 s and stops at 1.1 s.
    const double length = 1.1 - 0.08 * i;
    out.add_voice(0.08 * i, length, 0.35f, -0.3f + 0.2f * static_cast<float>(i),
                  vibraphone(midi_to_hz(notes[i]), length));
  }
  out.add_room(0.25f, 0.6f);
  out.finish(0.75f);
  return out;
}

StereoBuffer wrong_answer() {
  auto out = buffer(0.75);
  // The second tone enters 0.02 s before the first ends, which leaves no gap, and stops at 0.7 s,
  // inside the buffer.
  const double notes[][3] = {{0.0, 0.22, 62.0}, {0.2, 0.5, 58.0}};  // start, length, MIDI
  for (const auto& n : notes) {
    const double hz = midi_to_hz(n[2]);
    const double length = n[1];
    out.add_voice(n[0], length, 0.5f, 0.0f, [hz, length](double t) {
      // Odd harmonics give a hollow, buzzer-like tone; the slight droop sounds disappointed.
      const double f = hz * (1.0 - 0.03 * t / length);
      // Because f multiplies the elapsed time, the pitch heard falls twice as fast as f: at the
      // end f is 3% lower and the tone about 6%.
      const double s = std::sin(kTau * f * t) + std::sin(kTau * 3 * f * t) / 5.0 +
                       std::sin(kTau * 5 * f * t) / 12.0;
      return static_cast<float>(s * envelope(t, 0.01, 3.0, length));
    });
  }
  out.finish(0.6f);
  return out;
}

StereoBuffer reward_fanfare() {
  auto out = buffer(2.2);
  struct Hit {
    double start, length;
    int midi;
  };
  const Hit line[] = {{0.0, 0.16, 67}, {0.16, 0.16, 72}, {0.32, 0.16, 76}, {0.48, 1.6, 79}};
  for (const Hit& h : line) {
    out.add_voice(h.start, h.length, 0.3f, 0.0f, brass(midi_to_hz(h.midi), h.length));
  }
  // The chord enters with the last note of the line at 0.48 s and is held just as long, to 2.08 s.
  for (int note : {60, 64, 67}) {
    out.add_voice(0.48, 1.6, 0.16f, note == 64 ? -0.4f : 0.4f, brass(midi_to_hz(note), 1.6));
  }
  // Sparkle: a quick high bell run over the held chord.
  for (int i = 0; i < 6; ++i) {
    const int notes[] = {84, 88, 91, 96, 91, 96};
    // The sixth bell starts at 0.9 s and ends at 1.8 s, before the chord does.
    out.add_voice(0.55 + 0.07 * i, 0.9, 0.12f, i % 2 == 0 ? -0.6f : 0.6f,
                  vibraphone(midi_to_hz(notes[i]), 0.9));
  }
  out.add_room(0.3f, 0.65f);
  out.finish(0.8f);
  return out;
}

}  // namespace sound_gen
