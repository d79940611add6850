#include "tools/sound_gen/music.h"

#include <array>
#include <vector>

#include "tools/sound_gen/instruments.h"

namespace sound_gen {
namespace {

constexpr double kBeat = 60.0 / 80.0;
constexpr int kBars = 8;
constexpr double kLoop = kBars * 4 * kBeat;
// The off-beat eighth of a swung pair falls two thirds into the beat.
constexpr double kSwing = 2.0 / 3.0;

struct Chord {
  int bass;                 // MIDI note of the root, low register
  std::array<int, 4> keys;  // rootless voicing for the piano
};

// A warm ii-V turn-around in D major, rootless voicings so the bass carries the roots.
constexpr std::array<Chord, kBars> kChords = {{
    {38, {54, 57, 61, 64}},  // Dmaj9
    {35, {50, 54, 57, 61}},  // Bm9
    {40, {55, 59, 62, 66}},  // Em9
    {33, {55, 59, 61, 66}},  // A13
    {42, {52, 57, 61, 64}},  // F#m7
    {35, {50, 54, 57, 62}},  // Bm7
    {40, {55, 59, 62, 67}},  // Em7
    {33, {55, 59, 61, 67}},  // A7sus
}};

struct Note {
  double beat;  // from the start of the loop
  int midi;
  double beats;
};

// A short tune on chord tones of D major pentatonic, phrased in two halves.
const std::vector<Note> kTune = {
    {0.0, 78, 1.5},    {1.67, 76, 0.5},  {2.0, 74, 1.0},  {3.0, 71, 1.0},   {4.67, 73, 0.5},
    {5.0, 74, 2.0},    {8.0, 79, 1.0},   {9.0, 78, 0.67}, {9.67, 76, 1.33}, {11.0, 74, 1.0},
    {12.67, 76, 0.5},  {13.0, 73, 3.0},  {16.0, 76, 1.5}, {17.67, 78, 0.5}, {18.0, 81, 1.0},
    {19.0, 78, 1.0},   {20.67, 76, 0.5}, {21.0, 73, 2.0}, {24.0, 74, 1.0},  {25.0, 71, 0.67},
    {25.67, 74, 1.33}, {27.0, 76, 1.0},  {28.0, 73, 1.0}, {29.0, 69, 3.0},
};

void piano(StereoBuffer& out) {
  // Comping: a long chord on the bar, then short pushes on the swung "and" of 2 and on 4.
  const std::array<std::pair<double, double>, 3> hits = {
      {{0.0, 1.4}, {1.0 + kSwing, 0.5}, {3.0, 0.6}}};
  for (int bar = 0; bar < kBars; ++bar) {
    for (auto [offset, beats] : hits) {
      const double start = (bar * 4 + offset) * kBeat;
      for (std::size_t i = 0; i < 4; ++i) {
        const int note = kChords[static_cast<std::size_t>(bar)].keys[i];
        // A slight roll from the lowest note up sounds played rather than pasted.
        const double roll = 0.012 * static_cast<double>(i);
        const double length = beats * kBeat + 0.5;
        out.add_voice(start + roll, length, 0.075f, -0.25f + 0.15f * static_cast<float>(i),
                      electric_piano(midi_to_hz(note), length));
      }
    }
  }
}

void bass(StereoBuffer& out) {
  for (int bar = 0; bar < kBars; ++bar) {
    const int root = kChords[static_cast<std::size_t>(bar)].bass;
    const int next = kChords[static_cast<std::size_t>((bar + 1) % kBars)].bass;
    // Root, fifth, octave, then a half step into the next root: the last bar walks into the
    // first, so the loop joins in the bass line too.
    const int walk[4] = {root, root + 7, root + 12, next + (next > root ? -1 : 1)};
    for (int beat = 0; beat < 4; ++beat) {
      const double length = kBeat * 0.95;
      out.add_voice((bar * 4 + beat) * kBeat, length, 0.32f, 0.05f,
                    upright_bass(midi_to_hz(walk[beat]), length));
    }
  }
}

void drums(StereoBuffer& out) {
  unsigned seed = 1;
  for (int beat = 0; beat < kBars * 4; ++beat) {
    const double start = beat * kBeat;
    if (beat % 2 == 0) out.add_voice(start, 0.35, 0.28f, 0.0f, soft_kick(0.35));
    if (beat % 2 == 1) out.add_voice(start, 0.45, 0.3f, -0.2f, brush(seed++, 7.0, 0.45, 0.35f));
    out.add_voice(start, 0.12, 0.05f, 0.35f, brush(seed++, 45.0, 0.12));
    out.add_voice(start + kSwing * kBeat, 0.08, 0.035f, 0.35f, brush(seed++, 60.0, 0.08));
  }
}

void tune(StereoBuffer& out) {
  for (const Note& n : kTune) {
    const double length = n.beats * kBeat + 0.6;
    out.add_voice(n.beat * kBeat, length, 0.09f, 0.2f, vibraphone(midi_to_hz(n.midi), length));
  }
}

}  // namespace

StereoBuffer cafe_lounge_loop() {
  StereoBuffer out(static_cast<std::size_t>(kLoop * kRate), true);
  piano(out);
  bass(out);
  drums(out);
  tune(out);
  out.add_room(0.35f, 0.72f);
  out.finish(0.7f);
  return out;
}

}  // namespace sound_gen
