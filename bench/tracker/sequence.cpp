/*
 * Writes the scripts of the synthetic benchmark: lists of frame plans that say where pictures
 * stand and which effects spoil the frame, with no rendering done here. The generators turn a
 * frame number into a time t and derive position, size, spin and tilt from it, after drawing their
 * constants from a shared random stream. make_suite runs them picture by picture in a fixed order
 * and then numbers the sequences. That order matters, because it decides both the random draws and
 * the final seeds.
 */
#include "sequence.h"

#include "hard_sequences.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bench {
namespace {

constexpr float kPi = 3.14159265f;

struct Rand {
  std::mt19937 gen;
  explicit Rand(unsigned seed) : gen(seed) {}
  // A fresh distribution per call keeps no state between draws, so the result depends on the
  // generator's state and the two bounds alone.
  float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); }
};

FramePlan single(Placement p) {
  FramePlan f;
  f.shown.push_back(p);
  return f;
}

Sequence approach(const engine::ReferenceImageLibrary& lib, int i, int n, Rand& r) {
  Sequence s{SequenceKind::Approach, 0, {}};
  const float aspect = aspect_of(lib, i), spin0 = r.uniform(0, 360);
  for (int f = 0; f < n; ++f) {
    // Dividing by n - 1 makes t run from 0 to exactly 1 on the last frame, so n must be at least
    // 2.
    const float t = static_cast<float>(f) / (n - 1);
    // The covered share eases from 0.10 up to 1.0 over the first 70% of the sequence, then falls
    // linearly to 0.35. At t = 0.35 the cosine is 0 and the share is 0.10 + 0.90 * 0.5 = 0.55.
    const float share = t < 0.7f ? 0.10f + 0.90f * (0.5f - 0.5f * std::cos(kPi * t / 0.7f))
                                 : 1.0f - 0.65f * (t - 0.7f) / 0.3f;
    const float calm = 1.0f - share;  // near the frame's size the picture stays centred
    Placement p{i,
                320 + 60 * calm * std::sin(2 * kPi * t),
                240 + 40 * calm * std::cos(2 * kPi * t),
                width_for_share(share, aspect),
                spin0 + 120 * t,
                15 * std::sin(2 * kPi * t),
                0};
    s.frames.push_back(single(p));
  }
  return s;
}

Sequence tilt(const engine::ReferenceImageLibrary& lib, int i, int n, Rand& r) {
  Sequence s{SequenceKind::Tilt, 0, {}};
  const float aspect = aspect_of(lib, i), spin0 = r.uniform(0, 360), dir = r.uniform(0, 2 * kPi);
  const float share = r.uniform(0.25f, 0.4f);
  for (int f = 0; f < n; ++f) {
    const float t = static_cast<float>(f) / (n - 1);
    // The tip grows from 0 to 60 degrees at mid-sequence and returns to 0. The direction drawn
    // once splits it between the two axes: dir = 0 puts it all in tilt_x.
    const float angle = 60.0f * std::sin(kPi * t);
    Placement p{i,
                320 + 20 * std::sin(2 * kPi * t),
                240,
                width_for_share(share, aspect),
                spin0 + 10 * t,
                angle * std::cos(dir),
                angle * std::sin(dir)};
    s.frames.push_back(single(p));
  }
  return s;
}

Sequence still(const engine::ReferenceImageLibrary& lib, int i, int n, Rand& r) {
  Sequence s{SequenceKind::Still, 0, {}};
  const float dir = r.uniform(0, 2 * kPi), angle = r.uniform(0, 30);
  // A braced list is evaluated left to right, so these draws happen in a fixed order; reordering
  // the fields would change the pose produced by a given seed.
  const Placement p{i,
                    320 + r.uniform(-60, 60),
                    240 + r.uniform(-40, 40),
                    width_for_share(r.uniform(0.15f, 0.5f), aspect_of(lib, i)),
                    r.uniform(0, 360),
                    angle * std::cos(dir),
                    angle * std::sin(dir)};
  for (int f = 0; f < n; ++f) s.frames.push_back(single(p));
  return s;
}

Sequence handheld(const engine::ReferenceImageLibrary& lib, int i, int n, Rand& r) {
  Sequence s{SequenceKind::Handheld, 0, {}};
  const float width = width_for_share(r.uniform(0.2f, 0.45f), aspect_of(lib, i));
  float x = 320, y = 240, vx = 0, vy = 0;
  const float spin0 = r.uniform(0, 360);
  for (int f = 0; f < n; ++f) {
    // A damped random walk with a weak spring towards the frame's centre. At x = 420, with no
    // speed and a zero draw, the pull is 0.02 * -100 = -2 pixels per frame. The clamp bounds both
    // the step and the smear derived from it.
    vx = std::clamp(0.8f * vx + r.uniform(-5, 5) + 0.02f * (320 - x), -14.0f, 14.0f);
    vy = std::clamp(0.8f * vy + r.uniform(-4, 4) + 0.02f * (240 - y), -12.0f, 12.0f);
    x += vx, y += vy;
    const float t = static_cast<float>(f) / n;
    FramePlan plan = single({i, x, y, width, spin0 + 10 * std::sin(6 * kPi * t),
                             15 * std::sin(4 * kPi * t), 10 * std::cos(5 * kPi * t)});
    // Exposure during the move smears the picture along it.
    plan.effects.motion = {0.7f * vx, 0.7f * vy};
    s.frames.push_back(plan);
  }
  return s;
}

Sequence photometric(const engine::ReferenceImageLibrary& lib, int i, int n, Rand& r) {
  Sequence s{SequenceKind::Photometric, 0, {}};
  const float width = width_for_share(r.uniform(0.2f, 0.4f), aspect_of(lib, i));
  const float spin0 = r.uniform(0, 360), x0 = 320 + r.uniform(-40, 40);
  for (int f = 0; f < n; ++f) {
    const float t = static_cast<float>(f) / (n - 1);
    FramePlan plan = single({i, x0 + 30 * t, 240 + 10 * std::sin(2 * kPi * t), width, spin0,
                             20 * std::sin(2 * kPi * t), 0});
    // The effects run at different rates so that they meet in varying combinations. Gain peaks at
    // 1.4 near t = 1/6 and 5/6 and dips to 0.6 at t = 0.5, where the blur is zero; JPEG quality
    // cycles through 30, 40, up to 80 every six frames.
    plan.effects.gain = 1.0f + 0.4f * std::sin(3 * kPi * t);
    plan.effects.blur_sigma = 2.0f * std::abs(std::sin(2 * kPi * t));
    plan.effects.jpeg_quality = 30 + 10 * (f % 6);
    plan.effects.noise_sigma = 3.0f;
    s.frames.push_back(plan);
  }
  return s;
}

Sequence occlusion(const engine::ReferenceImageLibrary& lib, int i, int n, Rand& r) {
  Sequence s{SequenceKind::Occlusion, 0, {}};
  const float aspect = aspect_of(lib, i);
  const float width = width_for_share(r.uniform(0.25f, 0.4f), aspect), height = width * aspect;
  const float spin0 = r.uniform(-20, 20);
  for (int f = 0; f < n; ++f) {
    const float t = static_cast<float>(f) / (n - 1);
    FramePlan plan = single({i, 320 + 15 * std::sin(2 * kPi * t), 240, width, spin0, 0, 10});
    // A hand-sized blob crossing the picture, hiding up to about a third of it.
    const float ox = 320 - width + 2 * width * t, oy = 240 + 0.2f * height;
    // The outline is a 24-sided ellipse in frame pixels, upright whatever the picture's spin. Its
    // area is about 3.14 * 0.22 * 0.45 = 0.31 of the picture's, and its centre travels from one
    // width left of the frame's centre to one width right.
    for (int k = 0; k < 24; ++k) {
      const float a = 2 * kPi * k / 24;
      plan.effects.occluder.push_back(
          {ox + 0.22f * width * std::cos(a), oy + 0.45f * height * std::sin(a)});
    }
    s.frames.push_back(plan);
  }
  return s;
}

Sequence leave_reenter(const engine::ReferenceImageLibrary& lib, int i, int n, Rand& r) {
  Sequence s{SequenceKind::LeaveReenter, 0, {}};
  const float width = width_for_share(0.25f, aspect_of(lib, i));
  const float spin0 = r.uniform(-30, 30);
  // Stay, slide out to the right, stay out, slide back, stay.
  const int a = n / 7, b = a + 2 * n / 7, c = b + n / 5, d = c + 2 * n / 7;
  // The centre stops 1.2 widths past the right edge, so that the half width and the corners swung
  // out by the spin clear the frame too. With n = 48 the borders a, b, c, d are 6, 19, 28 and 41:
  // frames 19 to 27 are spent outside.
  const float out_x = 640 + 1.2f * width;
  for (int f = 0; f < n; ++f) {
    float x = 320;
    if (f >= a && f < b) x = 320 + (out_x - 320) * (f - a) / static_cast<float>(b - a);
    if (f >= b && f < c) x = out_x;
    if (f >= c && f < d) x = out_x - (out_x - 320) * (f - c) / static_cast<float>(d - c);
    FramePlan plan = single({i, x, 240, width, spin0, 0, 0});
    // Smear only during the two slides; it is a fixed 8, not derived from the sliding speed.
    plan.effects.motion = {f >= a && f < d && !(f >= b && f < c) ? 8.0f : 0.0f, 0};
    s.frames.push_back(plan);
  }
  return s;
}

Sequence swap(const engine::ReferenceImageLibrary& lib, int i, int j, int n, Rand& r) {
  Sequence s{SequenceKind::Swap, 0, {}};
  const float share = r.uniform(0.25f, 0.4f), spin0 = r.uniform(0, 360);
  // At least 8 frames per turn. With n = 32 the order is i, j, i, j; with n = 24 it is i, j, i.
  const int phase = std::max(8, n / 4);
  for (int f = 0; f < n; ++f) {
    const int who = (f / phase) % 2 == 0 ? i : j;
    // The sideways drift runs on through a change of picture, so the newcomer appears where the
    // old one would have been.
    s.frames.push_back(single(
        {who, 320 + 0.5f * f, 240, width_for_share(share, aspect_of(lib, who)), spin0, 10, 0}));
  }
  return s;
}

Sequence four(const engine::ReferenceImageLibrary& lib, int first, int n, Rand& r) {
  Sequence s{SequenceKind::FourImages, 0, {}};
  const float cx[4] = {170, 470, 170, 470}, cy[4] = {125, 125, 355, 355};
  float spin[4];
  for (float& v : spin) v = r.uniform(-25, 25);
  const int count = static_cast<int>(lib.count());
  for (int f = 0; f < n; ++f) {
    FramePlan plan;
    const float t = static_cast<float>(f) / n;
    for (int k = 0; k < 4; ++k) {
      // Wraps past the end of the library: with 6 pictures and first = 4 the four are 4, 5, 0 and
      // 1. They are distinct only if the library holds at least four, which make_suite checks.
      const int img = (first + k) % count;
      plan.shown.push_back({img, cx[k] + 8 * std::sin(2 * kPi * t + k),
                            cy[k] + 6 * std::cos(2 * kPi * t),
                            width_for_share(0.09f, aspect_of(lib, img)), spin[k], 0, 10});
    }
    s.frames.push_back(plan);
  }
  return s;
}

}  // namespace

float aspect_of(const engine::ReferenceImageLibrary& lib, int i) {
  const auto& img = lib.image(static_cast<std::size_t>(i)).image;
  // A picture without width counts as square, which avoids a division by zero here and in
  // width_for_share.
  return img.width > 0 ? static_cast<float>(img.height) / img.width : 1.0f;
}

float width_for_share(float share, float aspect) {
  constexpr float kFrameArea = 640.0f * 480.0f;
  // Solves width * (width * aspect) = share * frame area. A share of 0.25 at aspect 4/3 gives
  // width 240 and height 320, which is 76800 of 307200 pixels.
  return std::sqrt(share * kFrameArea / aspect);
}

const char* kind_name(SequenceKind kind) {
  switch (kind) {
    case SequenceKind::Approach:
      return "approach";
    case SequenceKind::Tilt:
      return "tilt";
    case SequenceKind::Still:
      return "still";
    case SequenceKind::Handheld:
      return "handheld";
    case SequenceKind::Photometric:
      return "light-blur-jpeg";
    case SequenceKind::Occlusion:
      return "occlusion";
    case SequenceKind::LeaveReenter:
      return "leave-reenter";
    case SequenceKind::Swap:
      return "swap";
    case SequenceKind::FourImages:
      return "four-images";
    case SequenceKind::MotionBlur:
      return "motion-blur";
    case SequenceKind::CoveredEdge:
      return "covered-edge";
    case SequenceKind::CoveredCorner:
      return "covered-corner";
    case SequenceKind::CoveredBand:
      return "covered-band";
  }
  // Reached only by a value outside the enumerators; with no default case above, compilers can
  // warn when a new kind lacks a name.
  return "?";
}

std::vector<Sequence> make_suite(const engine::ReferenceImageLibrary& lib, bool quick) {
  std::vector<Sequence> suite;
  const int n = quick ? 24 : 32;
  const int count = static_cast<int>(lib.count());
  for (int i = 0; i < count; ++i) {
    // One stream per picture, passed on from generator to generator, so adding a draw to one
    // changes the sequences after it. handheld draws per frame, so from photometric on the quick
    // suite differs from the full one in more than length.
    Rand r(1234u + 77u * static_cast<unsigned>(i));
    suite.push_back(approach(lib, i, n, r));
    suite.push_back(tilt(lib, i, n, r));
    suite.push_back(still(lib, i, quick ? 16 : 24, r));
    suite.push_back(handheld(lib, i, n, r));
    suite.push_back(photometric(lib, i, n, r));
    suite.push_back(occlusion(lib, i, n, r));
    suite.push_back(leave_reenter(lib, i, quick ? 42 : 48, r));
    if (count > 1) suite.push_back(swap(lib, i, (i + 1) % count, n, r));
    // The hard sequences get seeds of their own, so changes to the draws above leave them as they
    // were.
    const unsigned hard_seed = 4321u + 31u * static_cast<unsigned>(i);
    suite.push_back(motion_blur(lib, i, n, hard_seed));
    suite.push_back(covered(lib, SequenceKind::CoveredEdge, i, n, hard_seed + 1));
    suite.push_back(covered(lib, SequenceKind::CoveredCorner, i, n, hard_seed + 2));
    suite.push_back(covered(lib, SequenceKind::CoveredBand, i, n, hard_seed + 3));
  }
  if (count >= 4) {
    for (int k = 0; k < (quick ? 1 : 2); ++k) {
      Rand r(99u + static_cast<unsigned>(k));
      suite.push_back(four(lib, 4 * k, n, r));
    }
  }
  // Seeds follow the position in the suite: inserting a sequence renumbers all later ones and so
  // changes what is generated from their seeds.
  for (std::size_t k = 0; k < suite.size(); ++k) suite[k].seed = 500u + static_cast<unsigned>(k);
  return suite;
}

}  // namespace bench
