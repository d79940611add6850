/*
 * Tests the carousel's snapping, arrows and page changes, and the separate component that names
 * straight swipes. The fixture builds a carousel scene in code, and gesture() presses the screen,
 * sets the scroll position frame by frame and releases, so a test controls the exact speed the
 * swipe component sees. Positions are normalised: with n pages, page i lies at i / (n - 1), so
 * three pages sit at 0, 0.5 and 1. Snaps run over several frames, so tests step past them before
 * checking the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_object.h"
#include "shell/new_swipe.h"
#include "shell/swipe.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

// A full-screen carousel of `pages` pages with both arrows (or none).
class SwipeTest : public ShellTest {
 protected:
  // Loads the scene in Single mode, so a second call in the same test replaces the earlier
  // carousel and any reference taken from it is stale.
  void build(int pages, int initial = 0, bool arrows = true) {
    harness.scenes().register_builder("Carousel", [=](engine::Scene& s) {
      engine::SceneObject& canvas = s.create_object("Canvas");
      canvas.add_component<engine::RectTransform>();
      canvas.add_component<engine::Canvas>();
      engine::RectTransform& view = engine::add_ui_child(canvas, "Scroll");
      view.stretch_to_parent();
      auto& scroll = view.object().add_component<engine::ScrollView>();
      // Sideways only, with no coasting after release and no overshoot at the ends, so that
      // movement after a release comes from the snap.
      scroll.vertical = false;
      scroll.inertia = false;
      scroll.movement_type = engine::ScrollView::MovementType::Clamped;
      engine::RectTransform& content = engine::add_ui_child(view.object(), "Content");
      // Pinned to the left edge at full height with the pivot on that edge, so the width set below
      // extends to the right, 1080 for each page.
      content.anchor_min = {0, 0};
      content.anchor_max = {0, 1};
      content.pivot = {0, 0.5f};
      content.size_delta = {static_cast<float>(pages) * 1080, 0};
      scroll.content = &content;
      auto& swipe = view.object().add_component<shell::Swipe>();
      swipe.screensCount = pages;
      swipe.initialScreenIndex = initial;
      swipe.scrollRect = &scroll;
      swipe.content = &content;
      if (arrows) {
        // The arrows are children of the canvas, not of the scroll view, so they survive when the
        // carousel is destroyed.
        for (const char* name : {"Previous", "Next"}) {
          engine::RectTransform& arrow = engine::add_ui_child(canvas, name);
          // At the sides, clear of where the gestures press.
          const float side = std::string(name) == "Next" ? 1.0f : 0.0f;
          // Using the same value for anchor and pivot puts the arrow's outer edge on the screen's
          // edge and keeps its body inside.
          arrow.anchor_min = arrow.anchor_max = arrow.pivot = {side, 0.5f};
          arrow.object().add_component<engine::Image>();
          auto& button = arrow.object().add_component<engine::Button>();
          (std::string(name) == "Next" ? swipe.nextButton : swipe.previousButton) = &button;
        }
      }
    });
    harness.scenes().load_now("Carousel", engine::LoadMode::Single);
    step();
  }
  // Dereferences the lookup unchecked: call build() first, and not after the carousel is
  // destroyed.
  shell::Swipe& swipe() { return *harness.component<shell::Swipe>("Carousel:Canvas/Scroll"); }
  engine::ScrollView& scroll() {
    return *harness.component<engine::ScrollView>("Carousel:Canvas/Scroll");
  }
  bool shown(const char* arrow) {
    engine::SceneObject* o = harness.find(std::string("Carousel:Canvas/") + arrow);
    return o && o->active_in_hierarchy();
  }
  // Sets the scroll position directly instead of using the swipe's own page changes, then gives it
  // a frame to react.
  void go_to(int page) {
    scroll().set_horizontal_normalized_position(swipe().PagePosition(page));
    step();
  }
  // A press, the view moved through `positions` one per frame, a release, then the snap.
  void gesture(const std::vector<float>& positions) {
    // The pointer itself stays at the centre; the view is moved by hand, so drag distances and
    // thresholds play no part in the speed.
    input().push_pointer_down({540, 960});
    step();
    for (float x : positions) {
      scroll().set_horizontal_normalized_position(x);
      step();
    }
    input().push_pointer_up({540, 960});
    // This step only handles the release; callers step on to let the snap finish.
    step();
  }
  // Leaves out the starting value and ends on `to`: 0.5 to 0.45 at 0.01 gives five values, 0.49
  // down to 0.45. The step count is rounded, so the real step can differ a little from per_frame,
  // and a distance under half a step gives an empty list.
  static std::vector<float> ramp(float from, float to, float per_frame) {
    std::vector<float> out;
    const int n = static_cast<int>(std::lround(std::abs(to - from) / per_frame));
    for (int i = 1; i <= n; ++i) out.push_back(from + (to - from) * static_cast<float>(i) / n);
    return out;
  }
};

struct SnapCase {
  const char* name;
  int pages, start;
  float to, per_frame;  // where the drag ends and how far it moves each frame
  int page;             // page after the snap
};

void PrintTo(const SnapCase& c, std::ostream* os) {
  *os << c.name;
}

class SwipeSnapTable : public SwipeTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SwipeSnapTable, ReleaseSnapsToTheNearestPageOrOneBeyondAfterAFlick) {
  const SnapCase& c = GetParam();
  build(c.pages);
  go_to(c.start);
  gesture(ramp(swipe().PagePosition(c.start), c.to, c.per_frame));
  // 0.3 s is 18 frames, so two are to spare.
  step(20);  // the 0.3 s snap
  EXPECT_EQ(swipe().ScreenIndex(), c.page);
  EXPECT_NEAR(scroll().horizontal_normalized_position(), swipe().PagePosition(c.page), 1e-4);
}

// Speeds are 100 x the change per notification: 0.1 per frame is slow, 1 per frame a flick.
INSTANTIATE_TEST_SUITE_P(
    Gestures, SwipeSnapTable,
    ::testing::Values(SnapCase{"slow_past_middle", 3, 0, 0.30f, 0.001f, 1},
                      SnapCase{"slow_short_of_middle", 3, 0, 0.20f, 0.001f, 0},
                      SnapCase{"flick_forward", 3, 0, 0.10f, 0.01f, 1},
                      SnapCase{"flick_back", 3, 1, 0.45f, 0.01f, 0},
                      SnapCase{"flick_past_middle_goes_one_beyond", 4, 0, 0.20f, 0.01f, 2},
                      SnapCase{"flick_never_passes_the_last_page", 3, 1, 0.99f, 0.05f, 2},
                      SnapCase{"flick_never_passes_the_first_page", 3, 1, 0.01f, 0.05f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The view is let go 0.002 away from page 1 and must stay there; a snap would have brought it back
// to 0.5 within the 20 frames.
TEST_F(SwipeTest, ReleaseAtRestNeitherSnapsNorHidesTheArrows) {
  build(3);
  go_to(1);
  gesture({0.502f});
  EXPECT_TRUE(shown("Next"));
  EXPECT_TRUE(shown("Previous"));
  step(20);
  EXPECT_FLOAT_EQ(scroll().horizontal_normalized_position(), 0.502f);
}

// The snap's own movement must not count as a flick of the gesture that stopped it.
TEST_F(SwipeTest, PressDuringASnapStopsTheViewAndTheNextReleaseSnapsFromThere) {
  // The drag to 0.3 makes page 1 the target, and five frames later the snap is still under way. It
  // covers 0.2 in 18 frames, about 0.011 per frame, which is flick speed; if that counted, the
  // second release would go on to page 2.
  build(3);
  gesture(ramp(0, 0.3f, 0.001f));
  step(5);
  EXPECT_FALSE(shown("Next")) << "arrows hidden while snapping";
  input().push_pointer_down({540, 960});
  step();
  const float stopped = scroll().horizontal_normalized_position();
  EXPECT_TRUE(shown("Next"));
  step(10);
  EXPECT_EQ(scroll().horizontal_normalized_position(), stopped);
  input().push_pointer_up({540, 960});
  // One frame for the release and 20 for the snap.
  step(21);
  EXPECT_EQ(swipe().ScreenIndex(), 1);
  EXPECT_NEAR(scroll().horizontal_normalized_position(), 0.5f, 1e-4);
}

// The arrows are checked while the pointer is down, since moving the view with go_to is not relied
// on to refresh them. The release at the end lets the next case begin with a new press.
TEST_F(SwipeTest, ArrowsShowWhereThereIsAPageToGoTo) {
  build(3);
  struct Case {
    int page;
    bool previous, next;
  };
  for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
    SCOPED_TRACE(c.page);
    go_to(c.page);
    input().push_pointer_down({540, 960});
    step();
    EXPECT_EQ(shown("Previous"), c.previous);
    EXPECT_EQ(shown("Next"), c.next);
    input().push_pointer_up({540, 960});
    step();
  }
}

// There is no page 3, so the index stays 2 and the view travels from 0.97 back to 1.
TEST_F(SwipeTest, NextArrowOnTheLastPageKeepsThePageAndSnapsBackToIt) {
  build(3, 2);
  scroll().set_horizontal_normalized_position(0.97f);
  swipe().nextButton->click();
  step(20);
  EXPECT_EQ(swipe().ScreenIndex(), 2);
  EXPECT_NEAR(scroll().horizontal_normalized_position(), 1.0f, 1e-4);
  EXPECT_FALSE(shown("Next"));
  EXPECT_TRUE(shown("Previous"));
}

TEST_F(SwipeTest, ArrowClickSnapsOnePageAndJumpsDoNotTouchTheArrows) {
  build(3);
  swipe().nextButton->click();
  // Checked before any step: the click itself hides the arrows, not the next frame.
  EXPECT_FALSE(shown("Next"));
  step(20);
  EXPECT_EQ(swipe().ScreenIndex(), 1);
  EXPECT_NEAR(scroll().horizontal_normalized_position(), 0.5f, 1e-4);
  // A jump is complete on return, so no frames are stepped here.
  swipe().NextScreen();
  EXPECT_EQ(swipe().ScreenIndex(), 2);
  EXPECT_FLOAT_EQ(scroll().horizontal_normalized_position(), 1.0f);
  EXPECT_TRUE(shown("Next")) << "a jump leaves the arrows as they were";
  // From page 2 the three calls give 1, 0 and 0 again: the last one stops at the first page.
  swipe().PreviousScreen();
  swipe().PreviousScreen();
  swipe().PreviousScreen();
  EXPECT_EQ(swipe().ScreenIndex(), 0);
  EXPECT_FLOAT_EQ(scroll().horizontal_normalized_position(), 0.0f);
}

TEST_F(SwipeTest, ScreensNumberResizesTheContentAndGoToInitialSnaps) {
  build(3, 1);
  EXPECT_EQ(swipe().ScreenIndex(), 1);
  swipe().ScreensNumber(5);
  // Five pages of 1080 each.
  EXPECT_FLOAT_EQ(swipe().content->size().x, 5400);
  go_to(4);
  swipe().GoToInitialScreen(false);
  step(20);
  EXPECT_EQ(swipe().ScreenIndex(), 1);
  // Page 1 of five lies at 1 / 4; the old count of three would have put it at 0.5.
  EXPECT_NEAR(scroll().horizontal_normalized_position(), 0.25f, 1e-4);
}

// A carousel of one page or none has no spread between pages: nothing may divide by it.
TEST_F(SwipeTest, OnePageOrNoneStaysOnPageZeroAndHidesTheArrows) {
  // Starts from a working carousel and shrinks it, then tries a jump, an arrow click and a
  // gesture, since each works out a page on its own.
  for (int pages : {1, 0, -2}) {
    SCOPED_TRACE(pages);
    build(3);
    swipe().ScreensNumber(pages);
    swipe().NextScreen();
    swipe().nextButton->click();
    gesture({0.2f, 0.4f});
    step(20);
    EXPECT_EQ(swipe().ScreenIndex(), 0);
    EXPECT_EQ(swipe().PagePosition(swipe().ScreenIndex()), 0.0f);
    // With one page the divisor n - 1 is 0, which would leave infinity or NaN in the scroll
    // position.
    EXPECT_TRUE(std::isfinite(scroll().horizontal_normalized_position()));
    EXPECT_FALSE(shown("Next"));
    EXPECT_FALSE(shown("Previous"));
    EXPECT_GE(swipe().ScreensNumber(), 0);
  }
}

// Screen y grows upwards here: a release at 800 after a press at 500 is an upward swipe.
struct GestureCase {
  engine::Vec2 from, to;
  const char* logged;  // empty: nothing
};

// A gesture need not be perfectly straight: 400 across and 160 up still counts as right, while
// equal distances on both axes, or no movement, log nothing.
TEST_F(ShellTest, NewSwipeNamesStraightGesturesOnly) {
  harness.scenes().register_builder("Gestures", [](engine::Scene& s) {
    s.create_object("Probe").add_component<shell::NewSwipe>();
  });
  harness.scenes().load_now("Gestures", engine::LoadMode::Single);
  for (const GestureCase c :
       {GestureCase{{500, 500}, {500, 800}, "up swipe"},
        GestureCase{{500, 500}, {500, 100}, "down swipe"},
        GestureCase{{500, 500}, {100, 520}, "left swipe"},
        GestureCase{{500, 500}, {900, 660}, "right swipe"}, GestureCase{{500, 500}, {800, 800}, ""},
        GestureCase{{500, 500}, {200, 200}, ""}, GestureCase{{500, 500}, {500, 500}, ""}}) {
    SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
    engine::log::LogCapture log;
    input().push_pointer_down(c.from);
    step();
    input().push_pointer_up(c.to);
    step();
    // Counts every direction's message, so a gesture named twice fails even if one of the names is
    // right.
    const int named = log.count(" swipe");
    if (*c.logged) {
      EXPECT_EQ(named, 1);
      EXPECT_TRUE(log.contains(c.logged));
    } else {
      EXPECT_EQ(named, 0);
    }
  }
}

// The arrows live on beside the carousel: once it is gone their clicks must not reach it.
TEST_F(SwipeTest, ArrowsThatOutliveTheCarouselNoLongerReachIt) {
  // Starts on the middle page so that both arrows are visible. A click that reached the carousel
  // would hide them at once, so arrows still shown at the end prove that it did not.
  build(3, 1);
  ASSERT_TRUE(shown("Next"));
  ASSERT_TRUE(shown("Previous"));
  harness.find("Carousel:Canvas/Scroll")->destroy();
  step();
  harness.component<engine::Button>("Carousel:Canvas/Next")->click();
  harness.component<engine::Button>("Carousel:Canvas/Previous")->click();
  step();
  EXPECT_TRUE(shown("Next"));
  EXPECT_TRUE(shown("Previous"));
}

}  // namespace
}  // namespace shell_test
