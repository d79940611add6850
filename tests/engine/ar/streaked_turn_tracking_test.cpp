// A picture followed through a fast move that turns all at once, as a hand shaking the camera
// back and forth does, with every frame smeared by the move: the motion model then looks a
// whole step the wrong way, and the long streak leaves the flow too little fine texture to
// find its way back from there.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "ar_test_pictures.h"
#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/virtual_camera.h"

namespace {

using engine::CameraFrame;
using engine::TrackingState;
using engine::Vec2;

// Share of the frame time the shutter is open: the streak is this part of the move.
constexpr float kShutter = 0.7f;

// Pale, finely grained, like bare wood: under a long streak little of its texture is left.
const engine::ReferenceImageLibrary& grain_library() {
  static const engine::ReferenceImageLibrary library = [] {
    engine::ReferenceImageLibrary l;
    l.add({"grain", 0.3f, ar_test::grain_picture(5, {200, 8, 30})});
    return l;
  }();
  return library;
}

class StreakedMoveTest : public ::testing::Test {
 protected:
  StreakedMoveTest() { camera_.set_background(ar_test::cluttered_scene(61)); }
  void start(float x) {
    tracker_.reset();
    camera_.place_facing("grain", {x, 250}, 200);
    camera_.spin("grain", 8);
  }
  // Frame `f`: the picture moved by `move` while the shutter smeared it. From the second frame
  // on it must be tracked, within `bound` pixels.
  void step(int f, Vec2 move, unsigned seed, double bound) {
    camera_.drag("grain", {0, 0}, move);
    CameraFrame frame = camera_.render();
    ar_test::smear(frame, move * kShutter);
    ar_test::add_noise(frame, 2.0, seed);
    const auto r = tracker_.process(frame, camera_.intrinsics());
    if (f == 0) return;  // found while still
    const engine::TrackedImage* seen = nullptr;
    for (const auto* list : {&r.added, &r.updated}) {
      for (const auto& t : *list) seen = &t;
    }
    ASSERT_NE(seen, nullptr) << "frame " << f;
    EXPECT_EQ(seen->state, TrackingState::Tracking) << "frame " << f;
    EXPECT_LT(ar_test::corner_error(*seen, *camera_.corners("grain")), bound) << "frame " << f;
  }
  engine::FeatureImageTracker tracker_{grain_library()};
  engine::VirtualCamera camera_{grain_library()};
};

TEST_F(StreakedMoveTest, PictureIsHeldThroughASuddenTurnOfAFastSmearedMove) {
  struct Case {
    float start_x;  // pixels
    float turn;     // degrees the move turns by, all at once
  };
  // Sped up to 24 px a frame (a 17 px streak) towards the frame's edge, then turned.
  const Case cases[] = {{430, 180}, {410, 150}};
  unsigned seed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turn " << c.turn);
    start(c.start_x);
    float heading = 0.1f;
    for (int f = 0; f < 13; ++f) {
      if (f == 8) heading += c.turn * 3.14159265f / 180.0f;
      const float speed = 24.0f * std::min(1.0f, 0.25f * static_cast<float>(f));
      // Held near it: how near a pose so smeared can be is for the test below.
      step(f, {speed * std::cos(heading), speed * std::sin(heading)}, 100u + seed++, 8.0);
    }
  }
}

// Along a long streak the smeared grain looks alike a few pixels either way, so the flow can
// hold the picture a few pixels off along it; the smeared picture as a whole is what says
// where it is.
TEST_F(StreakedMoveTest, PictureSweptBackAndForthUnderLongStreaksIsHeldWhereItIs) {
  struct Case {
    float start_x;  // pixels
    float speed;    // pixels per frame, once under way
  };
  const Case cases[] = {{240, 22}, {200, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start_x << " at " << c.speed);
    start(c.start_x);
    float heading = 0.1f;
    for (int f = 0; f < 16; ++f) {
      // A hand's sway: the heading wanders, and the move turns back before the frame's edges.
      heading += 0.3f * std::sin(1.7f * static_cast<float>(f));
      const float speed = c.speed * std::min(1.0f, 0.25f * static_cast<float>(f));
      Vec2 move{speed * std::cos(heading), speed * std::sin(heading)};
      const auto corners = camera_.corners("grain");
      ASSERT_TRUE(corners.has_value());
      float centre = 0;
      for (const Vec2& p : *corners) centre += 0.25f * p.x;
      if ((centre > 500 && move.x > 0) || (centre < 140 && move.x < 0)) {
        heading = 3.14159265f - heading;
        move.x = -move.x;
      }
      step(f, move, 300u + static_cast<unsigned>(f), 5.0);
    }
  }
}

}  // namespace
