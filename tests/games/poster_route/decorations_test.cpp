/*
 * Runs the poster route's decorations on a simulated clock and checks what they show frame by
 * frame. The blink tests record two images' alphas once a frame and turn times into indices at 60
 * frames a second. The tracking test scripts which image is seen, and the video test clicks the
 * buttons. Scenes are built inside a registered builder, which also sets the pointers the tests
 * read, so those are usable only after the load.
 */
#include <gtest/gtest.h>

#include "engine/ar/camera_feed.h"
#include "engine/ar/camera_pipeline.h"
#include "engine/ar/scripted_image_tracker.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/media/video_clip.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "games/poster_route/image_tracking.h"
#include "games/poster_route/pyrelle_blink.h"
#include "games/poster_route/teshko_blink.h"
#include "games/poster_route/video_player_controller.h"

namespace {

// The alpha of A (and B) at every frame of the first `seconds`, on a 60 Hz simulated clock.
template <class Blink>
std::vector<std::pair<float, float>> record_blink(double seconds) {
  engine::testing::Harness harness;
  engine::Image* a = nullptr;
  engine::Image* b = nullptr;
  harness.scenes().register_builder("Blink", [&](engine::Scene& scene) {
    engine::SceneObject& root = scene.create_object("Portrait");
    a = &engine::add_ui_child(root, "A").object().add_component<engine::Image>();
    b = &engine::add_ui_child(root, "B").object().add_component<engine::Image>();
    auto& blink = root.add_component<Blink>();
    blink.imageA = a;
    blink.imageB = b;
  });
  harness.scenes().load_now("Blink", engine::LoadMode::Single);
  std::vector<std::pair<float, float>> out;
  // 6 seconds give 360 samples and 14.5 seconds give 870; a fraction of a frame is dropped.
  const int frames = static_cast<int>(seconds * 60);
  for (int f = 0; f < frames; ++f) {
    // The frame runs before the sample is taken, so index 0 holds the state after the first frame.
    harness.advance_frames(1);
    out.emplace_back(a->color.a, b->color.a);
    EXPECT_FLOAT_EQ(a->color.r, 1.0f);  // tinted white throughout
  }
  return out;
}

// First frame at or after `from` where A's alpha starts to move in the given direction.
int first_move(const std::vector<std::pair<float, float>>& alpha, int from, bool up) {
  // Each sample is compared with the one before it, so the search can't start below 1. The 1e-4
  // threshold ignores rounding noise, and -1 means that no such move was found.
  for (int f = std::max(1, from); f < static_cast<int>(alpha.size()); ++f) {
    const float d = alpha[f].first - alpha[f - 1].first;
    if (up ? d > 1e-4f : d < -1e-4f) return f;
  }
  return -1;
}

TEST(PyrelleBlink, AShowsTwoSecondsAndBHalfASecondEveryCycle) {
  const auto alpha = record_blink<PyrelleBlink>(6.0);
  EXPECT_FLOAT_EQ(alpha[0].first, 0.0f);
  EXPECT_FLOAT_EQ(alpha[0].second, 1.0f);
  // A begins to fade in at 0.5 s, out 2 s later, in again 0.5 s after that (frames at 60 Hz;
  // a tween made during frame n moves on frame n + 1).
  const int in = first_move(alpha, 0, true);
  // Each search starts where the last one ended, so the moves are found in the order they happen.
  const int out = first_move(alpha, in, false);
  const int again = first_move(alpha, out, true);
  // Half a second is 30 frames, and the tween's first move comes one frame later, hence 31.
  EXPECT_NEAR(in, 31, 1);
  EXPECT_NEAR(out - in, 120, 1);
  EXPECT_NEAR(again - out, 30, 1);
  // Measures the showing time again in the second cycle, so a drift between cycles would be
  // noticed.
  EXPECT_NEAR(first_move(alpha, again, false) - again, 120, 1);
  // The fade moves on 30 frames, from in up to in + 29, so this is the first frame where it should
  // be complete.
  EXPECT_NEAR(alpha[in + 29].first, 1.0f, 1e-3);  // the cross-fade takes 0.5 s
  EXPECT_NEAR(alpha[in + 29].second, 0.0f, 1e-3);
}

// Two cycles of 420 frames need 840 samples; 14.5 seconds record 870, so the loops stay inside the
// recording.
TEST(TeshkoBlink, ThreeFlashesInTheFirstTwoAndAHalfSecondsThenFourAndAHalfOfA) {
  const auto alpha = record_blink<TeshkoBlink>(14.5);
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    const int start = cycle * 420;  // 7 s
    int flashes = 0;
    bool b_high = false;
    for (int f = start; f < start + 150; ++f) {  // the first 2.5 s
      const bool high = alpha[f].second > 0.99f;
      // Counts only the change from low to high, so a flash that stays bright for many frames
      // counts once. b_high starts false in each cycle, so a B already bright on the first frame
      // counts too.
      if (high && !b_high) ++flashes;
      b_high = high;
    }
    EXPECT_EQ(flashes, 3);
    // 3.0 s is frame 180; the two extra frames leave room for the last fade to settle.
    for (int f = start + 182; f < start + 420; ++f)  // 3.0 s to 7.0 s: A alone
      ASSERT_GT(alpha[f].first, 0.999f) << "frame " << f;
  }
}

TEST(ImageTracking, EachObjectAppearsWithItsOwnImageAndStaysAtItsLastPose) {
  engine::testing::Harness harness;
  engine::ReferenceImageLibrary library;
  for (const char* n : {"1", "2", "3"}) library.add({n, 0.6f, {}});
  auto tracker = std::make_unique<engine::ScriptedImageTracker>(std::move(library));
  std::vector<engine::SceneObject*> objects;
  harness.scenes().register_builder("Decor", [&](engine::Scene& scene) {
    engine::SceneObject& root = scene.create_object("Camera");
    // The camera feed reports the scripted tracker once a frame, as in the scanning scene.
    root.add_component<engine::CameraFeed>().set_pipeline(
        engine::CameraPipeline::synchronous(*tracker));
    auto& tracking = root.add_component<ImageTracking>();
    // Images and objects are paired by position: "1", "2", "3" go with A, B, C, so showing "2"
    // must activate objects[1] alone.
    for (const char* n : {"A", "B", "C"}) objects.push_back(&root.create_child(n));
    tracking.ObjectsToPlace = objects;
  });
  harness.scenes().load_now("Decor", engine::LoadMode::Single);
  harness.advance_frames(1);
  // Nothing has been seen yet, so the first frame must leave every object hidden.
  for (auto* o : objects) EXPECT_FALSE(o->active_self());

  const engine::ImagePose pose{{0.1f, 0.2f, 1.5f}, engine::Quat::axis_angle({0, 1, 0}, 30)};
  tracker->show("2", pose);
  harness.advance_frames(1);
  EXPECT_FALSE(objects[0]->active_self());
  EXPECT_TRUE(objects[1]->active_self());
  EXPECT_FALSE(objects[2]->active_self());
  // The object appears on the first frame after the image is shown; its pose is checked after one
  // more.
  harness.advance_frames(1);
  EXPECT_NEAR(objects[1]->world_position().z, 1.5f, 1e-5);
  tracker->hide("2");
  harness.advance_frames(1);
  // Losing the image neither hides the object nor moves it: it keeps both the position and the 30
  // degree turn of the last pose.
  EXPECT_TRUE(objects[1]->active_self());
  EXPECT_NEAR(objects[1]->world_position().x, 0.1f, 1e-5);
  EXPECT_LT(engine::Quat::angle_degrees(objects[1]->world_rotation(), pose.rotation), 0.01f);
}

TEST(VideoPlayerController, PlayThenStopStopsAndShowsPlayAgain) {
  engine::testing::Harness harness;
  VideoPlayerController* controller = nullptr;
  harness.scenes().register_builder("Video", [&](engine::Scene& scene) {
    engine::SceneObject& root = scene.create_object("Video");
    auto& c = root.add_component<VideoPlayerController>();
    c.videoPlayer = std::make_shared<engine::VideoPlayer>();
    // Looping is switched on beforehand so that the check below proves the controller switches it
    // off.
    c.videoPlayer->set_looping(true);
    c.playButton = &engine::add_ui_child(root, "Play").object().add_component<engine::Button>();
    c.stopButton = &engine::add_ui_child(root, "Stop").object().add_component<engine::Button>();
    controller = &c;
  });
  harness.scenes().load_now("Video", engine::LoadMode::Single);
  harness.advance_frames(1);
  EXPECT_FALSE(controller->videoPlayer->looping());
  EXPECT_TRUE(controller->playButton->object().active_self());
  EXPECT_FALSE(controller->stopButton->object().active_self());
  controller->playButton->click();
  // No frame is advanced after a click, so the buttons must swap within the click itself.
  EXPECT_FALSE(controller->playButton->object().active_self());
  EXPECT_TRUE(controller->stopButton->object().active_self());
  controller->stopButton->click();
  EXPECT_FALSE(controller->videoPlayer->is_playing());
  EXPECT_TRUE(controller->playButton->object().active_self());
  EXPECT_FALSE(controller->stopButton->object().active_self());
}

}  // namespace
