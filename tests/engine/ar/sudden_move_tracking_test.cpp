// A picture held while the camera's move changes all at once: a fast move that stops dead, or
// one already under way when the picture comes back into sight.

#include <gtest/gtest.h>

#include "ar_test_pictures.h"
#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/virtual_camera.h"

namespace {

using engine::CameraFrame;
using engine::TrackingState;
using engine::Vec2;

// Two posters, made once for every test.
const engine::ReferenceImageLibrary& posters() {
  static const engine::ReferenceImageLibrary library = ar_test::poster_library(2);
  return library;
}

class SuddenMoveTest : public ::testing::Test {
 protected:
  SuddenMoveTest() { camera_.set_background(engine::make_backdrop(31, 640, 480)); }
  // One frame smeared by `streak`; the report of poster `name`, if any.
  std::optional<engine::TrackedImage> step(const std::string& name, Vec2 streak, unsigned seed) {
    CameraFrame frame = camera_.render();
    if (streak.length() > 1.0f) ar_test::smear(frame, streak);
    ar_test::add_noise(frame, 2.0, seed);
    const auto r = tracker_.process(frame, camera_.intrinsics());
    for (const auto* list : {&r.added, &r.updated}) {
      for (const auto& t : *list) {
        if (t.reference_name == name) return t;
      }
    }
    return std::nullopt;
  }
  engine::FeatureImageTracker tracker_{posters()};
  engine::VirtualCamera camera_{posters()};
};

// A poster sweeps across the frame at 45 px a frame and stops dead: the motion model then looks
// a whole step too far, and the pose found from there must still settle on the poster rather
// than on the few points that followed it all the way back.
TEST_F(SuddenMoveTest, FastMoveThatStopsDeadIsHeldOnThePosterThroughTheStop) {
  for (const char* name : {"1", "2"}) {
    SCOPED_TRACE(name);
    tracker_.reset();
    camera_.hide("1");
    camera_.hide("2");
    camera_.place_facing(name, {120, 240}, 200);
    camera_.spin(name, 10);
    ASSERT_TRUE(step(name, {}, 1u).has_value());
    for (int f = 0; f < 10; ++f) {
      const Vec2 move{f < 7 ? 45.0f : 0.0f, 2};
      camera_.drag(name, {0, 0}, move);
      const auto seen = step(name, {}, 10u + static_cast<unsigned>(f));
      ASSERT_TRUE(seen.has_value()) << "frame " << f;
      if (f < 2) continue;  // the move is learnt from the first two
      EXPECT_EQ(seen->state, TrackingState::Tracking) << "frame " << f;
      EXPECT_LT(ar_test::corner_error(*seen, *camera_.corners(name)), 3.0) << "frame " << f;
    }
  }
}

// A poster comes into sight over the frame's edge in the middle of a fast move and stops: the
// first frames' flow has far to go from a guess that knows no move yet, and the poses found so
// must be settled on the poster, not left on the few points that came all the way.
TEST_F(SuddenMoveTest, PosterEnteringInAFastMoveIsFollowedAlongItAndThroughTheStop) {
  struct Case {
    const char* name;
    float width;    // pixels
    float speed;    // pixels per frame
    float shutter;  // share of the move smeared into the frame
  };
  const Case cases[] = {{"1", 200, 55, 0}, {"1", 280, 55, 0}, {"2", 200, 45, 0.17f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " width " << c.width << " speed " << c.speed);
    tracker_.reset();
    camera_.hide("1");
    camera_.hide("2");
    camera_.place_facing(c.name, {-0.6f * c.width, 240}, c.width);
    camera_.spin(c.name, 10);
    int found_at = -1;
    for (int f = 0; f < 12; ++f) {
      const Vec2 move{f < 9 ? c.speed : 0.0f, 2};
      camera_.drag(c.name, {0, 0}, move);
      const auto seen = step(c.name, move * c.shutter, 10u + static_cast<unsigned>(f));
      const bool tracking = seen && seen->state == TrackingState::Tracking;
      if (found_at < 0 && tracking) found_at = f;
      if (found_at < 0) continue;
      ASSERT_TRUE(tracking) << "frame " << f;
      EXPECT_LT(ar_test::corner_error(*seen, *camera_.corners(c.name)), 3.0) << "frame " << f;
    }
    EXPECT_GE(found_at, 0);
    EXPECT_LE(found_at, 3);
  }
}

}  // namespace
