/*
 * Runs the image tracker on frames drawn by a virtual camera, which also knows where each poster
 * really is, so that reported corners and poses can be measured against the truth. Most tests
 * place a poster, render a frame, perhaps spoil it with blur, noise or a cover, and pass it to
 * `process()`, then look at the added, updated and removed lists. The tracker carries state from
 * frame to frame, so the order of the calls matters: a poster is added once, then updated, and is
 * added again only after a reset or a loss. The fixture shares one library between its tests but
 * gives each a fresh tracker and camera.
 */
#include "engine/ar/feature_image_tracker.h"

#include <cmath>

#include <gtest/gtest.h>

#include "ar_test_pictures.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/virtual_camera.h"
#include "engine/log/log_capture.h"

namespace {

using engine::CameraFrame;
using engine::FeatureImageTracker;
using engine::TrackedImagesChanged;
using engine::TrackingState;
using engine::VirtualCamera;

// Returns a pointer into the caller's list, so it is good only while that list lives, or null when
// the name is not there. Tests assert that it is not null before they dereference it.
const engine::TrackedImage* find(const std::vector<engine::TrackedImage>& list,
                                 const std::string& name) {
  for (const auto& t : list) {
    if (t.reference_name == name) return &t;
  }
  return nullptr;
}

// Three posters, learnt once: learning is the slow part and every test can share it.
class FeatureImageTrackerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = new engine::ReferenceImageLibrary(ar_test::poster_library(3));
  }
  static void TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
  }
  // Replaces both tracker and camera, so nothing tracked or placed before survives. One test also
  // calls it by hand to start each of its cases afresh.
  void SetUp() override {
    tracker_ = std::make_unique<FeatureImageTracker>(*library_);
    camera_ = std::make_unique<VirtualCamera>(*library_);
    camera_->set_background(engine::make_backdrop(11, 640, 480));
  }
  // Each call is one new frame to the tracker, even when the scene has not changed, so an extra
  // call moves its tracking state on.
  TrackedImagesChanged step() {
    return tracker_->process(camera_->render(), camera_->intrinsics());
  }

  static engine::ReferenceImageLibrary* library_;
  std::unique_ptr<FeatureImageTracker> tracker_;
  std::unique_ptr<VirtualCamera> camera_;
};

engine::ReferenceImageLibrary* FeatureImageTrackerTest::library_ = nullptr;

TEST_F(FeatureImageTrackerTest, ReportsAddedThenUpdatedWhileInViewThenLimitedThenRemoved) {
  EXPECT_EQ(tracker_->usable_references(), 3u);
  camera_->place_facing("2", {300, 250}, 180);
  TrackedImagesChanged r = step();
  ASSERT_EQ(r.added.size(), 1u);
  EXPECT_EQ(r.added[0].reference_name, "2");
  EXPECT_EQ(r.added[0].state, TrackingState::Tracking);
  EXPECT_LT(ar_test::corner_error(r.added[0], *camera_->corners("2")), 1.5);

  for (int f = 0; f < 8; ++f) {
    // The poster moves by the difference between the two points, here 4 px right and 2 px up, so
    // after eight frames it has gone 32 px right and 16 px up.
    camera_->drag("2", {0, 0}, {4, -2});
    camera_->spin("2", 3);
    r = step();
    ASSERT_TRUE(r.added.empty());
    ASSERT_EQ(r.updated.size(), 1u);
    EXPECT_EQ(r.updated[0].state, TrackingState::Tracking);
    EXPECT_LT(ar_test::corner_error(r.updated[0], *camera_->corners("2")), 1.5) << "frame " << f;
  }
  // A copy, not a reference: `r` is overwritten by the next step, and these corners are needed to
  // check the frames after the loss.
  const auto last = r.updated[0];

  camera_->hide("2");
  int removed_at = -1;
  // Until the removal, each frame must still report the poster, as Limited. The loop stops at the
  // first removal, so `removed_at` is also the number of Limited reports before it.
  for (int f = 0; f < 8 && removed_at < 0; ++f) {
    r = step();
    if (!r.removed.empty()) {
      removed_at = f;
      EXPECT_EQ(r.removed[0].reference_name, "2");
      EXPECT_TRUE(r.updated.empty());
    } else {
      ASSERT_EQ(r.updated.size(), 1u);
      EXPECT_EQ(r.updated[0].state, TrackingState::Limited);
      // A lost image keeps its last good pose.
      EXPECT_EQ(r.updated[0].corners[0], last.corners[0]);
    }
  }
  // At least one Limited report has to come before the removal, and at most four. A poster dropped
  // in the very first frame without it would give 0 and fail.
  EXPECT_GE(removed_at, 1);
  EXPECT_LE(removed_at, 4);
  // The removal is reported once; the frame after it has nothing to say.
  EXPECT_TRUE(step().empty());
  EXPECT_TRUE(tracker_->trackables().empty());
}

TEST_F(FeatureImageTrackerTest, FindsTurnedShrunkTiltedAndBlurredPostersWithinAFewPixels) {
  struct Case {
    const char* label;
    float width, spin, tilt_x, tilt_y, blur;
  };
  const Case cases[] = {
      {"turned", 220, 140, 0, 0, 0},          {"small", 130, 20, 0, 0, 0},
      {"tilted", 240, -30, 45, 0, 0},         {"blurred", 200, 75, 0, 20, 1.5f},
      {"everything", 150, 200, 25, 25, 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Without the reset the poster would still be tracked from the case before and would come back
    // as updated, not added.
    tracker_->reset();
    camera_->place_facing("3", {330, 230}, c.width);
    camera_->spin("3", c.spin);
    camera_->tilt("3", c.tilt_x, c.tilt_y);
    CameraFrame frame = camera_->render();
    // The blur is applied to the finished frame, so the camera's own corners remain the truth to
    // compare with.
    if (c.blur > 0) ar_test::blur(frame, c.blur);
    const auto r = tracker_->process(frame, camera_->intrinsics());
    ASSERT_EQ(r.added.size(), 1u);
    EXPECT_EQ(r.added[0].reference_name, "3");
    EXPECT_LT(ar_test::corner_error(r.added[0], *camera_->corners("3")), 3.0);
  }
}

TEST_F(FeatureImageTrackerTest, StillPosterDoesNotJitterAndMovingOneDoesNotTrail) {
  camera_->place_facing("1", {300, 240}, 220);
  camera_->spin("1", 30);
  double worst_still = 0;
  engine::Vec2 first{};
  for (int f = 0; f < 10; ++f) {
    CameraFrame frame = camera_->render();
    ar_test::add_noise(frame, 3.0, static_cast<unsigned>(f));
    const auto r = tracker_->process(frame, camera_->intrinsics());
    // The poster is added in the first frame and updated from then on. `at(0)` throws when the
    // list is empty, so a lost poster fails the test instead of reading past the end.
    const auto& seen = f == 0 ? r.added.at(0) : r.updated.at(0);
    // Every later frame is measured from this one rather than from its neighbour, so a slow drift
    // counts against the limit as well as jitter.
    if (f == 0) first = seen.corners[0];
    worst_still = std::max(worst_still, static_cast<double>((seen.corners[0] - first).length()));
  }
  EXPECT_LT(worst_still, 0.3);

  // Steady motion of 6 px a frame: the report keeps up instead of lagging behind.
  for (int f = 0; f < 10; ++f) {
    camera_->drag("1", {0, 0}, {6, 0});
    CameraFrame frame = camera_->render();
    ar_test::add_noise(frame, 3.0, 100u + static_cast<unsigned>(f));
    const auto r = tracker_->process(frame, camera_->intrinsics());
    ASSERT_EQ(r.updated.size(), 1u);
    // A report a whole frame late would be 6 px off, and even a tenth of a frame behind would be
    // 0.6 px, which is over the limit.
    EXPECT_LT(ar_test::corner_error(r.updated[0], *camera_->corners("1")), 0.5) << "frame " << f;
  }
}

// A player moves the phone fast (the poster smeared over up to 17 px) or holds the poster with a
// hand over half of it: the tracker keeps the poster throughout instead of losing it.
TEST_F(FeatureImageTrackerTest, PosterIsFollowedThroughFastBlurredMovesAndAHandOverHalfOfIt) {
  struct Case {
    const char* what;
    engine::Vec2 step;  // move per frame, pixels
    float shutter;      // share of the move smeared into the frame
    bool covered;       // the left half hidden
  };
  // A short shutter leaves a fast move nearly sharp: smearing the reference by the whole
  // expected streak would then pull the pose along the move.
  const Case cases[] = {{"fast move", {24, 6}, 0.7f, false},
                        {"fast move, short shutter", {40, 10}, 0.15f, false},
                        {"half covered", {3, 1}, 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case left the poster dragged far from its start, by 8 x 24 = 192 px in x for the
    // first one, and still being tracked. A new tracker and camera clear both.
    SetUp();
    camera_->place_facing("2", {200, 220}, 200);
    camera_->spin("2", 15);
    // The first frame is sharp and uncovered, so what follows tests keeping hold of a poster, not
    // finding it.
    ASSERT_EQ(step().added.size(), 1u);
    for (int f = 0; f < 8; ++f) {
      camera_->drag("2", {0, 0}, c.step);
      const auto corners = *camera_->corners("2");
      CameraFrame frame = camera_->render();
      // The streak is the frame's move times the shutter share: {24, 6} is about 24.7 px long, and
      // 0.7 of it is about 17 px. The short shutter smears {40, 10} over only about 6 px.
      if (c.shutter > 0) ar_test::smear(frame, c.step * c.shutter);
      // The cover runs from the middle of the top and bottom edges out past the left side by 0.3
      // of half the width. For an upright poster with its left edge at x = 100 and its middle at
      // 200, it spans 70 to 200. The overhang makes sure that the left edge itself is hidden too.
      if (c.covered) {
        const engine::Vec2 top = (corners[0] + corners[1]) * 0.5f;
        const engine::Vec2 bottom = (corners[3] + corners[2]) * 0.5f;
        ar_test::cover(frame, {corners[0] + (corners[0] - top) * 0.3f, top, bottom,
                               corners[3] + (corners[3] - bottom) * 0.3f});
      }
      ar_test::add_noise(frame, 2.0, 200u + static_cast<unsigned>(f));
      const auto r = tracker_->process(frame, camera_->intrinsics());
      ASSERT_EQ(r.updated.size(), 1u) << "frame " << f;
      EXPECT_EQ(r.updated[0].state, TrackingState::Tracking) << "frame " << f;
      // Only the long shutter of 0.7 gets the looser limit of 5 px; the nearly sharp and the half
      // covered cases must stay within 2 px.
      EXPECT_LT(ar_test::corner_error(r.updated[0], corners), c.shutter < 0.5f ? 2.0 : 5.0)
          << "frame " << f;
    }
  }
}

// The first sight of a poster may come in the middle of a fast move, smeared over up to 20 px:
// it is found there and then, where it was halfway through the exposure.
TEST_F(FeatureImageTrackerTest, PosterSmearedByAFastMoveIsFoundAtFirstSight) {
  struct Case {
    engine::Vec2 streak;
    float spin;
  };
  const Case cases[] = {{{18, 0}, 20}, {{-8, 17}, 110}, {{13, -13}, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "streak " << c.streak.x << "," << c.streak.y);
    // Each streak has to be met with no earlier sighting to help, so the tracker forgets the
    // poster first.
    tracker_->reset();
    camera_->place_facing("1", {320, 240}, 230);
    camera_->spin("1", c.spin);
    CameraFrame frame = camera_->render();
    ar_test::smear(frame, c.streak);
    ar_test::add_noise(frame, 2.0, 300u);
    const auto r = tracker_->process(frame, camera_->intrinsics());
    ASSERT_EQ(r.added.size(), 1u);
    EXPECT_EQ(r.added[0].reference_name, "1");
    EXPECT_LT(ar_test::corner_error(r.added[0], *camera_->corners("1")), 5.0);
  }
}

TEST_F(FeatureImageTrackerTest, PoseComesOutInMetresFromThePrintedWidth) {
  camera_->place_facing("1", {320, 240}, 200);
  camera_->tilt("1", 0, 30);
  const auto truth = *camera_->image_pose("1");
  const auto r = step();
  ASSERT_EQ(r.added.size(), 1u);
  const auto& pose = r.added[0].pose;
  // Depth is allowed an error in proportion to the distance, 2 per cent of it, while the sideways
  // position has a fixed centimetre.
  EXPECT_NEAR(pose.position.z, truth.position.z, 0.02 * truth.position.z);
  EXPECT_NEAR(pose.position.x, truth.position.x, 0.01);
  EXPECT_NEAR(pose.position.y, truth.position.y, 0.01);
  // The dot product of two unit quaternions is the cosine of half the angle between them, hence
  // the division by 2: within 3 degrees means above cos(1.5°), about 0.9997. The absolute value is
  // needed because q and -q are the same rotation.
  EXPECT_GT(std::abs(pose.rotation.dot(truth.rotation)), std::cos(3.0 * M_PI / 180 / 2));
}

TEST_F(FeatureImageTrackerTest, TwoPostersInOneFrameAreBothFound) {
  camera_->place_facing("1", {170, 240}, 170);
  camera_->place_facing("3", {470, 240}, 170);
  camera_->spin("3", -40);
  const auto r = step();
  ASSERT_EQ(r.added.size(), 2u);
  ASSERT_NE(find(r.added, "1"), nullptr);
  ASSERT_NE(find(r.added, "3"), nullptr);
  EXPECT_LT(ar_test::corner_error(*find(r.added, "1"), *camera_->corners("1")), 2.0);
  EXPECT_LT(ar_test::corner_error(*find(r.added, "3"), *camera_->corners("3")), 2.0);
  const auto next = step();
  EXPECT_EQ(next.updated.size(), 2u);
}

TEST_F(FeatureImageTrackerTest, PosterSwappedForAnotherInPlaceIsNeverMistakenForIt) {
  camera_->place_facing("1", {320, 240}, 220);
  camera_->spin("1", 15);
  // Taken before poster 1 is hidden, so that poster 2 can be put at exactly the same place, turn
  // and distance.
  const auto pose = *camera_->image_pose("1");
  ASSERT_EQ(step().added.size(), 1u);
  step();
  camera_->hide("1");
  camera_->set_image_pose("2", pose);
  bool two_added = false, one_removed = false;
  for (int f = 0; f < 7; ++f) {
    const auto r = step();
    // Poster 1 may linger in the reports for a while after the swap, but only as Limited; Tracking
    // would mean that poster 2 was taken for it.
    for (const auto* list : {&r.added, &r.updated}) {
      for (const auto& t : *list) {
        if (t.reference_name == "1") {
          EXPECT_EQ(t.state, TrackingState::Limited) << "frame " << f;
        }
      }
    }
    if (const auto* two = find(r.added, "2")) {
      two_added = true;
      EXPECT_LE(f, 2);
      EXPECT_LT(ar_test::corner_error(*two, *camera_->corners("2")), 1.5);
    }
    // The removal is reported in a single frame, so it is remembered across the loop.
    one_removed = one_removed || find(r.removed, "1") != nullptr;
  }
  EXPECT_TRUE(two_added);
  EXPECT_TRUE(one_removed);
}

TEST_F(FeatureImageTrackerTest, SceneWithoutThePostersReportsNothing) {
  // Other prints in view must not be taken for ours.
  engine::ReferenceImageLibrary strangers;
  for (int i = 0; i < 3; ++i) {
    strangers.add(
        {"s" + std::to_string(i), 0.4f, engine::make_textured_picture(700 + i, 300, 420)});
  }
  VirtualCamera other(strangers);
  other.set_background(engine::make_backdrop(12, 640, 480));
  other.place_facing("s0", {180, 200}, 200);
  other.place_facing("s1", {450, 260}, 240);
  other.place_facing("s2", {330, 400}, 120);
  int listeners_called = 0;
  // Listeners are not to be called for an empty report, so after twelve frames with nothing found
  // the count must still be 0.
  tracker_->subscribe([&](const TrackedImagesChanged&) { ++listeners_called; });
  for (int f = 0; f < 12; ++f) {
    other.spin("s1", 5);
    other.drag("s0", {0, 0}, {3, 1});
    EXPECT_TRUE(tracker_->process(other.render(), other.intrinsics()).empty()) << "frame " << f;
  }
  EXPECT_EQ(listeners_called, 0);
}

TEST_F(FeatureImageTrackerTest, ListenersHearTheSameReportThatProcessReturns) {
  std::vector<std::string> heard;
  // The two marks keep the lists apart: "+1" is poster 1 added in the first step, "~1" the same
  // poster updated in the second.
  tracker_->subscribe([&](const TrackedImagesChanged& r) {
    for (const auto& t : r.added) heard.push_back("+" + t.reference_name);
    for (const auto& t : r.updated) heard.push_back("~" + t.reference_name);
  });
  camera_->place_facing("1", {320, 240}, 200);
  step();
  step();
  EXPECT_EQ(heard, (std::vector<std::string>{"+1", "~1"}));
}

TEST_F(FeatureImageTrackerTest, AcceptsGreyAndLargeFramesAndSkipsBrokenOnes) {
  camera_->place_facing("2", {320, 240}, 200);
  const CameraFrame colour = camera_->render();

  CameraFrame grey;
  grey.width = colour.width, grey.height = colour.height;
  grey.format = engine::PixelFormat::Gray8;
  // Colour pixels take three bytes, and the middle one is green in both BGR and RGB order, so this
  // makes a grey picture of one byte a pixel.
  for (std::size_t i = 0; i < colour.pixels.size(); i += 3)
    grey.pixels.push_back(colour.pixels[i + 1]);
  auto r = tracker_->process(grey, camera_->intrinsics());
  ASSERT_EQ(r.added.size(), 1u);

  // Twice the size: corners come back in the caller's pixels.
  tracker_->reset();
  VirtualCamera big(*library_, 1280, 960);
  big.set_background(engine::make_backdrop(11, 1280, 960));
  big.place_facing("2", {640, 480}, 400);
  r = tracker_->process(big.render(), big.intrinsics());
  ASSERT_EQ(r.added.size(), 1u);
  EXPECT_LT(ar_test::corner_error(r.added[0], *big.corners("2")), 3.0);

  engine::log::LogCapture log;
  CameraFrame broken = colour;
  // A hundred bytes are far too few for the width and height the frame still claims.
  broken.pixels.resize(100);
  // A skipped frame gives an empty report even while a poster is tracked: it is neither updated
  // nor removed.
  EXPECT_TRUE(tracker_->process(broken, camera_->intrinsics()).empty());
  EXPECT_TRUE(log.contains("skipped a camera frame"));
  // The broken frame changed nothing: the poster is still tracked at the next good frame.
  r = tracker_->process(big.render(), big.intrinsics());
  ASSERT_EQ(r.updated.size(), 1u);
  EXPECT_EQ(r.updated[0].state, TrackingState::Tracking);
}

TEST_F(FeatureImageTrackerTest, MissingIntrinsicsFallBackToAPlainLens) {
  camera_->place_facing("1", {320, 240}, 200);
  engine::log::LogCapture log;
  // Default-made intrinsics count as missing. Without the true lens the distance cannot be held to
  // a value, so only its sign is checked: the poster lies in front of the camera.
  const auto r = tracker_->process(camera_->render(), engine::CameraIntrinsics{});
  ASSERT_EQ(r.added.size(), 1u);
  EXPECT_GT(r.added[0].pose.position.z, 0.0f);
  EXPECT_TRUE(log.contains("no camera intrinsics"));
}

TEST(FeatureImageTrackerReferences, BlankOrFeaturelessReferencesAreSkippedWithAWarning) {
  engine::ReferenceImageLibrary lib;
  CameraFrame flat;
  flat.width = 200, flat.height = 200;
  flat.pixels.assign(200 * 200 * 3, 128);
  lib.add({"flat", 0.3f, flat});
  lib.add({"blank", 0.3f, {}});
  lib.add({"good", 0.3f, engine::make_textured_picture(5, 300, 400)});
  // The warnings come while the tracker is being constructed, so the capture must start before it.
  engine::log::LogCapture log;
  FeatureImageTracker tracker(std::move(lib));
  EXPECT_EQ(tracker.usable_references(), 1u);
  // Skipped references stay in the library: it still counts three, though only one can be found.
  EXPECT_EQ(tracker.reference_library().count(), 3u);
  EXPECT_TRUE(log.contains("\"flat\" has too little texture"));
  EXPECT_TRUE(log.contains("\"blank\" has no pixels"));
}

}  // namespace

// Beyond sixteen references the detector matches only the pictures the frame's features vote
// for; two pictures among twenty are both found at once, and only they are.
TEST(FeatureImageTrackerLibrary, PostersAmongManyReferencesAreFoundAtFirstSight) {
  engine::ReferenceImageLibrary lib = ar_test::poster_library(3);
  // Three posters and seventeen others make twenty, enough to go past the sixteen that are matched
  // without a vote.
  for (int i = 0; i < 17; ++i) {
    lib.add({"other " + std::to_string(i), 0.3f,
             engine::make_textured_picture(static_cast<unsigned>(700 + i), 280, 380)});
  }
  FeatureImageTracker tracker(lib);
  VirtualCamera camera(lib);
  camera.set_background(engine::make_backdrop(12, 640, 480));
  camera.place_facing("2", {190, 250}, 190);
  camera.spin("2", 30);
  camera.tilt("2", 30, 0);
  camera.place_facing("other 9", {470, 230}, 170);
  camera.spin("other 9", -50);
  const auto r = tracker.process(camera.render(), camera.intrinsics());
  // Exactly two, so a false find among the other eighteen fails the test as well.
  ASSERT_EQ(r.added.size(), 2u);
  for (const char* name : {"2", "other 9"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(find(r.added, name), nullptr);
    EXPECT_LT(ar_test::corner_error(*find(r.added, name), *camera.corners(name)), 2.0);
  }
}
