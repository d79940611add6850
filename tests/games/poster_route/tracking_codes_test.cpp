/*
 * Drives ArTrackingCodeController in a small scene built by hand, with a scripted tracker in place
 * of a camera, and checks which reference images reach its scan callback. Open creates the tracker
 * and loads the scene; after that show() and set_state() change what the tracker will report, and
 * emit() delivers it. Codes collect in `heard`, which the tests compare whole, order included.
 */
#include "games/poster_route/ar_tracking_code_controller.h"

#include <gtest/gtest.h>

#include "engine/ar/scripted_image_tracker.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/testing/harness.h"

namespace {

engine::ReferenceImageLibrary named(std::initializer_list<const char*> names) {
  engine::ReferenceImageLibrary library;
  for (const char* n : names) library.add({n, 0.6f, {}});
  return library;
}

class TrackingCodesTest : public ::testing::Test {
 protected:
  void Open(engine::ReferenceImageLibrary library) {
    tracker = std::make_unique<engine::ScriptedImageTracker>(std::move(library));
    // The builder runs when the scene is loaded, so `controller` stays null until Open has got
    // past load_now.
    harness.scenes().register_builder("Scan", [this](engine::Scene& scene) {
      auto& codes = scene.create_object("Codes").add_component<ArTrackingCodeController>();
      codes.imageTracker = tracker.get();
      codes.OnScanCode.Add([this](const std::string& code) { heard.push_back(code); });
      controller = &codes;
    });
    harness.scenes().load_now("Scan", engine::LoadMode::Single);
    harness.advance_frames(1);
  }

  // Made before the harness, so it outlives the scene that listens to it.
  std::unique_ptr<engine::ScriptedImageTracker> tracker;
  engine::testing::Harness harness;
  ArTrackingCodeController* controller = nullptr;
  std::vector<std::string> heard;
};

TEST_F(TrackingCodesTest, OnlyFullyTrackedUpdatesAreCodesInReportOrder) {
  Open(named({"1", "2", "3"}));
  EXPECT_EQ(controller->spawnedCodes.size(), 3u);
  // An image takes two emits to be heard: the first reports it as added, the second as updated.
  tracker->show("2", {{0, 0, 1}, {}}, engine::TrackingState::Limited);
  tracker->show("3", {{0, 0, 1}, {}});
  tracker->emit();  // added: not read
  EXPECT_TRUE(heard.empty());
  tracker->emit();
  EXPECT_EQ(heard, std::vector<std::string>{"3"});  // "2" is only limited
  tracker->set_state("2", engine::TrackingState::Tracking);
  heard.clear();
  tracker->emit();
  EXPECT_EQ(heard, (std::vector<std::string>{"2", "3"}));
}

TEST_F(TrackingCodesTest, ReferenceNamesThatAreNotNumbersAreWarnedAndLeftOut) {
  engine::log::LogCapture log;
  // Only "5" and "7" consist of digits alone. A sign or a trailing letter is enough to refuse a
  // name, even where a number could be read from its start.
  Open(named({"5", "cafe", "-3", "12a", "7"}));
  EXPECT_EQ(controller->spawnedCodes.size(), 2u);
  for (const char* bad : {"cafe", "-3", "12a"})
    EXPECT_TRUE(
        log.contains("reference image \"" + std::string(bad) + "\" is not a poster number"));
  tracker->show("cafe", {{0, 0, 1}, {}});
  tracker->show("7", {{0, 0, 1}, {}});
  tracker->emit();
  tracker->emit();
  EXPECT_EQ(heard, std::vector<std::string>{"7"});
}

TEST_F(TrackingCodesTest, ADisabledControllerHearsNothing) {
  Open(named({"1"}));
  controller->set_enabled(false);
  EXPECT_EQ(tracker->listener_count(), 0u);
  tracker->show("1", {{0, 0, 1}, {}});
  tracker->emit();
  tracker->emit();
  EXPECT_TRUE(heard.empty());
  controller->set_enabled(true);
  // One emit is enough here, because the two emits above already took the image past its added
  // report while nobody was listening.
  tracker->emit();
  EXPECT_EQ(heard, std::vector<std::string>{"1"});
}

}  // namespace
