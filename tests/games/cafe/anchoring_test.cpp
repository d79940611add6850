// Image anchoring on the scripted tracker: objects stay hidden until their image's first
// tracked update, glide onto its pose with the clamped factor, and follow the keep-after-lost
// choice; a state outside the tracker's stops the report.
#include "games/cafe/ar_tracking_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ar/scripted_image_tracker.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/testing/harness.h"

namespace {

// The names matter more than the rest: the controller pairs an object with the image of the same
// name.
engine::ReferenceImageLibrary cards() {
  engine::ReferenceImageLibrary library;
  for (const char* n : {"xicara", "bule", "grao"}) library.add({n, 0.1f, {}});
  return library;
}

// The scripted tracker, able to send any report (a state it does not define, say).
class OddTracker : public engine::ScriptedImageTracker {
 public:
  using ScriptedImageTracker::ScriptedImageTracker;
  // Passes on a report the test has filled in by hand, without going through show, set_state and
  // emit.
  void send(const engine::TrackedImagesChanged& r) { publish(r); }
};

// Each test opens a scene whose controller listens to the one scripted tracker, then mixes tracker
// reports with frame steps. The order of the members counts: the harness is declared after the
// tracker and so destroyed before it, which means the controller's pointer to the tracker does not
// outlive its target.
class AnchoringTest : public ::testing::Test {
 protected:
  // 0.02 s frames: with the default velocity of 5, each update closes a tenth of the distance.
  static engine::testing::HarnessOptions frames() {
    engine::testing::HarnessOptions o;
    o.step = 0.02;
    return o;
  }
  // Makes one object per name and fills the controller's fields inside the builder, then runs a
  // frame before any report is sent. The builder holds copies of names and keep, so it does not
  // depend on arguments that are gone once Open returns. Each call uses a new scene name and
  // overwrites scene and controller, so a test may open more than once.
  void Open(std::vector<std::string> names, bool keep = true) {
    const std::string name = "Cafe" + std::to_string(opened++);
    harness.scenes().register_builder(name, [this, names, keep](engine::Scene& scene) {
      auto& c = scene.create_object("Anchoring").add_component<ArTrackingController>();
      c.imageTracker = &tracker;
      c.keepObjectsAfterLostTracking = keep;
      c.initialScale = {2, 2, 2};
      for (const std::string& n : names) c.anchoredObjects.push_back(&scene.create_object(n));
      controller = &c;
    });
    scene = harness.scenes().load_now(name, engine::LoadMode::Single);
    harness.advance_frames(1);
  }
  engine::SceneObject& object(const std::string& name) { return *scene->find(name); }
  OddTracker tracker{cards()};
  engine::testing::Harness harness{frames()};
  engine::Scene* scene = nullptr;
  ArTrackingController* controller = nullptr;
  int opened = 0;
};

const engine::ImagePose kPose{{0.1f, -0.2f, 0.5f}, engine::Quat::axis_angle({0, 0, 1}, 30)};

TEST_F(AnchoringTest, ObjectsWaitHiddenAndScaledUntilTheirFirstTrackedUpdate) {
  Open({"xicara", "bule", "grao"});
  for (const char* n : {"xicara", "bule", "grao"}) {
    EXPECT_FALSE(object(n).active_self()) << n;
    EXPECT_EQ(object(n).local_scale, (engine::Vec3{2, 2, 2})) << n;
  }
  tracker.show("bule", kPose);
  const engine::TrackedImagesChanged first = tracker.emit();
  ASSERT_EQ(first.added.size(), 1u);
  EXPECT_FALSE(object("bule").active_self()) << "only in the added list";
  // The first report listed the image as added, which shows nothing; the second lists it as
  // updated, and that shows the object.
  tracker.emit();
  EXPECT_TRUE(object("bule").active_self());
  EXPECT_FALSE(object("xicara").active_self());
}

TEST_F(AnchoringTest, AppearsOnItsImageThenGlidesItsShareAndALongFrameSnaps) {
  Open({"xicara"});
  tracker.show("xicara", kPose);
  tracker.emit();
  harness.advance_frames(1);  // the frame's delta is now 0.02 s: t = 0.1
  tracker.emit();
  // The factor is only 0.1 here, yet the object stands exactly on the image: the first showing
  // places it and does not glide from where it was built.
  EXPECT_EQ(object("xicara").world_position(), kPose.position) << "first shown on its image";
  const engine::ImagePose moved{{0.3f, -0.2f, 1.5f}, {}};
  tracker.show("xicara", moved);
  tracker.emit();
  const engine::Vec3 p = object("xicara").world_position();
  // A tenth of the way: x goes from 0.1 towards 0.3 and reaches 0.12, z goes from 0.5 towards 1.5
  // and reaches 0.6.
  EXPECT_NEAR(p.x, 0.1f + 0.2f * 0.1f, 1e-6f);
  EXPECT_NEAR(p.z, 0.5f + 1.0f * 0.1f, 1e-6f);
  // The new pose has no rotation, so the 30 degrees shrink by a tenth to 27.
  EXPECT_NEAR(engine::Quat::angle_degrees(object("xicara").world_rotation(), {}), 27.0f, 0.1f);

  harness.runtime().step(0.25);  // t = 1.25, clamped to 1
  tracker.emit();
  // Without the clamp, 1.25 would carry the object past its image by a quarter of the distance
  // left.
  EXPECT_EQ(object("xicara").world_position(), moved.position);
  EXPECT_NEAR(engine::Quat::angle_degrees(object("xicara").world_rotation(), moved.rotation), 0,
              0.01f);
}

TEST_F(AnchoringTest, LostTrackingKeepsOrHidesAsChosen) {
  struct Case {
    bool keep;
    bool visibleWhenLimited;
  };
  // Both cases share one tracker, so the second begins with an image the tracker has already
  // reported.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.keep ? "keep" : "hide");
    harness.runtime().step(1.0);  // a long frame: updates land exactly on the pose
    Open({"grao"}, c.keep);
    // Open has just run a 0.02 s frame, so the long step is needed again: 1.0 s times 5 is clamped
    // to 1.
    harness.runtime().step(1.0);
    tracker.show("grao", kPose);
    tracker.emit();
    tracker.emit();
    ASSERT_TRUE(object("grao").active_self());
    // The image is still reported, only with a weaker state; keepObjectsAfterLostTracking decides
    // whether its object stays.
    tracker.set_state("grao", engine::TrackingState::Limited);
    tracker.emit();
    EXPECT_EQ(object("grao").active_self(), c.visibleWhenLimited);
    if (c.keep) {
      EXPECT_EQ(object("grao").world_position(), kPose.position);
    }
    tracker.set_state("grao", engine::TrackingState::Tracking);
    tracker.emit();
    EXPECT_TRUE(object("grao").active_self()) << "shown again when tracking resumes";
    tracker.hide("grao");
    tracker.emit();  // removed: changes nothing
    EXPECT_TRUE(object("grao").active_self());
    tracker.show("grao", kPose);
    tracker.emit();
  }
}

TEST_F(AnchoringTest, ADisabledControllerMovesNothing) {
  Open({"xicara"});
  harness.runtime().step(1.0);
  tracker.show("xicara", kPose);
  tracker.emit();
  tracker.emit();
  // The object already stands on kPose, and the last frame was long enough for a full move. A
  // single handled update would therefore put it at z = 2, so finding it unmoved shows that none
  // was handled.
  controller->set_enabled(false);
  tracker.show("xicara", {{0, 0, 2}, {}});
  tracker.emit();
  tracker.emit();
  EXPECT_EQ(object("xicara").world_position(), kPose.position);
}

TEST_F(AnchoringTest, AnUndefinedStateStopsTheRestOfTheReport) {
  Open({"xicara", "bule"});
  engine::log::LogCapture log;
  engine::TrackedImagesChanged r;
  // The cast makes a state outside the named ones. The order of the two entries is the point: bule
  // is valid and would be shown, but the bad entry before it ends the handling of the report.
  r.updated.push_back({"xicara", kPose, {}, static_cast<engine::TrackingState>(7)});
  r.updated.push_back({"bule", kPose, {}, engine::TrackingState::Tracking});
  tracker.send(r);
  EXPECT_FALSE(object("bule").active_self());
  EXPECT_TRUE(log.contains("not valid"));
}

TEST_F(AnchoringTest, RegistrationWarnsOfObjectsWithoutAPictureAndGoesOn) {
  // Capturing starts before Open, since the warning is written while the scene loads or runs its
  // first frame.
  engine::log::LogCapture log;
  Open({"xicara", "leiteira"});
  EXPECT_TRUE(log.contains("no reference image of their name"));
  // The object without an image is counted with the other, but it stays hidden.
  EXPECT_EQ(controller->SpawnedCount(), 2u);
  EXPECT_FALSE(object("leiteira").active_self());
}

}  // namespace
