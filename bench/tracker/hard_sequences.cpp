#include "hard_sequences.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bench {
namespace {

constexpr float kPi = 3.14159265f;
// Share of the frame time the shutter is open: the streak is this part of the move.
constexpr float kExposure = 0.7f;

struct Draw {
  std::mt19937 gen;
  explicit Draw(unsigned seed) : gen(seed) {}
  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); }
};

// Turns a polygon drawn for the left edge / top-left corner to the side or corner `k` (0-3).
engine::Vec2 turned(engine::Vec2 p, int k) {
  switch (k % 4) {
    case 1:
      return {1 - p.y, p.x};
    case 2:
      return {1 - p.x, 1 - p.y};
    case 3:
      return {p.y, 1 - p.x};
  }
  return p;
}

// The cover hiding `share` of the unit picture, for each kind of occlusion.
std::vector<engine::Vec2> cover_shape(SequenceKind kind, float share, int side, float slant,
                                      float shift) {
  std::vector<engine::Vec2> poly;
  if (kind == SequenceKind::CoveredEdge) {
    // From beyond the edge to a slanted front whose mean depth is `share`.
    poly = {{-0.4f, -0.2f}, {share + slant, -0.2f}, {share - slant, 1.2f}, {-0.4f, 1.2f}};
  } else if (kind == SequenceKind::CoveredCorner) {
    // A thumb-like block with its inside corner cut off.
    const float a = std::sqrt(share);
    poly = {{-0.4f, -0.4f}, {a, -0.4f}, {a, a - 0.06f}, {a - 0.06f, a}, {-0.4f, a}};
  } else {
    const float lo = std::clamp(0.5f - 0.5f * share + shift, 0.0f, 1.0f - share);
    poly = {{-0.4f, lo + slant},
            {1.4f, lo - slant},
            {1.4f, lo + share - slant},
            {-0.4f, lo + share + slant}};
  }
  for (auto& p : poly) p = turned(p, side);
  return poly;
}

FramePlan single(const Placement& p) {
  FramePlan f;
  f.shown.push_back(p);
  return f;
}

}  // namespace

Sequence motion_blur(const engine::ReferenceImageLibrary& lib, int i, int n, unsigned seed) {
  Sequence s{SequenceKind::MotionBlur, 0, {}};
  Draw r(seed);
  const float aspect = aspect_of(lib, i);
  const float width = width_for_share(r.uniform(0.12f, 0.3f), aspect);
  // The centre stays where most of the picture remains in the frame.
  const float lo_x = std::min(300.0f, 0.45f * width),
              lo_y = std::min(220.0f, 0.45f * width * aspect);
  float x = 320 + r.uniform(-30, 30), y = 240 + r.uniform(-20, 20);
  float dir = r.uniform(0, 2 * kPi);
  const float spin0 = r.uniform(0, 360), phase = r.uniform(0, 2 * kPi);
  for (int f = 0; f < n; ++f) {
    const float t = static_cast<float>(f) / (n - 1);
    // The streak sweeps the whole 5-20 px range, the direction wanders.
    const float streak = 12.5f + 7.5f * std::sin(3 * kPi * t + phase);
    dir += r.uniform(-0.5f, 0.5f);
    float vx = streak / kExposure * std::cos(dir), vy = streak / kExposure * std::sin(dir);
    if (x + vx < lo_x || x + vx > 640 - lo_x) vx = -vx;
    if (y + vy < lo_y || y + vy > 480 - lo_y) vy = -vy;
    dir = std::atan2(vy, vx);
    x += vx, y += vy;
    FramePlan plan = single({i, x, y, width, spin0 + 25 * std::sin(2 * kPi * t),
                             15 * std::sin(2.6f * kPi * t), 12 * std::cos(2 * kPi * t)});
    plan.effects.motion = {kExposure * vx, kExposure * vy};
    s.frames.push_back(plan);
  }
  return s;
}

Sequence covered(const engine::ReferenceImageLibrary& lib, SequenceKind kind, int i, int n,
                 unsigned seed) {
  Sequence s{kind, 0, {}};
  Draw r(seed);
  const float aspect = aspect_of(lib, i);
  const float width = width_for_share(r.uniform(0.18f, 0.35f), aspect);
  const float spin0 = r.uniform(0, 360), most = r.uniform(0.4f, 0.6f);
  const float slant = r.uniform(-0.08f, 0.08f);
  const int side = r.pick(4);
  const float x0 = 320 + r.uniform(-40, 40), y0 = 240 + r.uniform(-30, 30);
  for (int f = 0; f < n; ++f) {
    const float t = static_cast<float>(f) / (n - 1);
    // From a fifth covered to the most, held, then back, while the hand and picture sway.
    const float ramp = std::clamp(std::min(t, 1 - t) * 3.0f, 0.0f, 1.0f);
    const float share = 0.2f + (most - 0.2f) * ramp;
    FramePlan plan = single({i, x0 + 25 * std::sin(2 * kPi * t), y0 + 12 * std::cos(2 * kPi * t),
                             width, spin0 + 8 * std::sin(2 * kPi * t), 12 * std::sin(2 * kPi * t),
                             10 * std::cos(2 * kPi * t)});
    plan.cover = cover_shape(kind, share, side, slant, 0.12f * std::sin(2 * kPi * t));
    s.frames.push_back(plan);
  }
  return s;
}

}  // namespace bench
