/*
 * Tests a tracker whose pictures are placed by hand, without any camera image. Calls to show, hide
 * and set_state change what is in sight, and the next emit turns the changes into one report of
 * added, updated and removed pictures, which it returns and also hands to the subscribers. A
 * picture is added once, then updated in each report until it is hidden, then removed once. The
 * listener tests cover empty reports and unsubscribing, even from inside a callback.
 */
#include "engine/ar/scripted_image_tracker.h"

#include <gtest/gtest.h>

#include "engine/log/log_capture.h"

namespace {

using engine::ImagePose;
using engine::ScriptedImageTracker;
using engine::TrackedImagesChanged;
using engine::TrackingState;

// The entries have a name and a width of 0.4 m but no pixels, as nothing here looks at an image.
engine::ReferenceImageLibrary names_only() {
  engine::ReferenceImageLibrary lib;
  for (const char* n : {"1", "2", "3"}) lib.add({n, 0.4f, {}});
  return lib;
}

ImagePose at_depth(float z) {
  ImagePose p;
  p.position = {0, 0, z};
  return p;
}

std::vector<std::string> names(const std::vector<engine::TrackedImage>& list) {
  std::vector<std::string> out;
  for (const auto& t : list)
    out.push_back(t.reference_name + ":" + std::string(to_string(t.state)));
  return out;
}

using Names = std::vector<std::string>;

TEST(ScriptedImageTracker, ReportsAddedThenUpdatedThenRemovedOnce) {
  ScriptedImageTracker tracker(names_only());
  tracker.show("2", at_depth(1));
  TrackedImagesChanged r = tracker.emit();
  EXPECT_EQ(names(r.added), Names{"2:tracking"});
  EXPECT_TRUE(r.updated.empty());

  tracker.show("1", at_depth(2), TrackingState::Limited);
  // Poster 2 was not touched since the last report, but still comes as updated because it remains
  // in sight.
  r = tracker.emit();
  EXPECT_EQ(names(r.added), Names{"1:limited"});
  EXPECT_EQ(names(r.updated), Names{"2:tracking"});

  tracker.set_state("2", TrackingState::Limited);
  tracker.hide("1");
  r = tracker.emit();
  EXPECT_TRUE(r.added.empty());
  EXPECT_EQ(names(r.updated), Names{"2:limited"});
  // The removed entry carries the state the picture had when hidden.
  EXPECT_EQ(names(r.removed), Names{"1:limited"});

  r = tracker.emit();
  EXPECT_TRUE(r.removed.empty());
  EXPECT_EQ(names(r.updated), Names{"2:limited"});
  EXPECT_EQ(names(tracker.trackables()), Names{"2:limited"});
}

TEST(ScriptedImageTracker, DefaultCornersSurroundTheProjectedCentre) {
  ScriptedImageTracker tracker(names_only());
  tracker.show("1", at_depth(0.75f));
  const auto r = tracker.emit();
  ASSERT_EQ(r.added.size(), 1u);
  const auto& c = r.added[0].corners;
  // 0.4 m at 0.75 m with a 600 px focal length is 320 px wide, centred on the frame.
  EXPECT_NEAR(c[0].x, 160, 1e-3);
  // Half of 320 px on either side of column 320 gives 160 and 480.
  EXPECT_NEAR(c[1].x, 480, 1e-3);
  EXPECT_NEAR(c[2].y, 400, 1e-3);
  EXPECT_NEAR(c[3].y, 400, 1e-3);
  EXPECT_LT(c[0].y, c[3].y);
}

TEST(ScriptedImageTracker, UnknownNamesAreLoggedAndChangeNothing) {
  ScriptedImageTracker tracker(names_only());
  engine::log::LogCapture log;
  EXPECT_FALSE(tracker.show("9", at_depth(1)));
  EXPECT_FALSE(tracker.hide("9"));
  EXPECT_FALSE(tracker.set_state("9", TrackingState::Limited));
  // One warning for each of the three refused calls.
  EXPECT_EQ(log.count(engine::log::Level::Warning), 3);
  EXPECT_TRUE(tracker.emit().empty());
}

TEST(ImageTrackerListeners, EveryListenerHearsNonEmptyReportsUntilUnsubscribed) {
  ScriptedImageTracker tracker(names_only());
  int a = 0, b = 0;
  const auto ida = tracker.subscribe([&](const TrackedImagesChanged&) { ++a; });
  const auto idb = tracker.subscribe([&](const TrackedImagesChanged&) { ++b; });
  tracker.subscribe(nullptr);  // an empty listener is accepted and skipped
  EXPECT_NE(ida, idb);

  tracker.emit();  // nothing to say: nobody is called
  EXPECT_EQ(a + b, 0);
  tracker.show("1", at_depth(1));
  // Process reaches the listeners as emit does, even with an empty frame and intrinsics.
  tracker.process({}, {});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  tracker.unsubscribe(ida);
  tracker.unsubscribe(ida);  // twice is harmless
  // Picture 1 is still shown, so this report is not empty and b rises to 2 while a stays at 1.
  tracker.emit();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  // The two left are b's listener and the empty one, which is skipped in calls but still counted.
  EXPECT_EQ(tracker.listener_count(), 2u);
}

TEST(ImageTrackerListeners, UnsubscribingDuringAReportIsSafe) {
  ScriptedImageTracker tracker(names_only());
  tracker.show("1", at_depth(1));
  int first = 0, second = 0;
  // Both ids are declared ahead of the callbacks, which capture them by reference: second_id gets
  // its value only after the first callback is made, but before any report runs it.
  ScriptedImageTracker::SubscriptionId second_id = 0;
  ScriptedImageTracker::SubscriptionId first_id = 0;
  first_id = tracker.subscribe([&](const TrackedImagesChanged&) {
    ++first;
    tracker.unsubscribe(first_id);   // itself
    tracker.unsubscribe(second_id);  // and the one after it
  });
  second_id = tracker.subscribe([&](const TrackedImagesChanged&) { ++second; });
  // The first listener removes both during this report, so the second must be skipped within the
  // same round; the next emit then finds nobody to call.
  tracker.emit();
  tracker.emit();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(tracker.listener_count(), 0u);
}

}  // namespace
