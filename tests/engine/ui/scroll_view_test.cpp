/*
 * Runs a ScrollView through drags, flicks, taps and tweens and checks where its content ends up as
 * the harness advances time. The content is 3240 wide in a view of 1080, so the normalized
 * position from 0 to 1 covers 2160 units of travel. The fixture records each horizontal value the
 * view reports and counts clicks on a button on the second page, which lets the tests tell
 * scrolling from clicking.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using namespace ui_test;
using testing::UiDriver;

// A full-width horizontal carousel of three 1080-wide pages.
class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    load(h, "S", [this](Scene& s) {
      SceneObject& canvas = make_canvas(s, "Canvas");
      // The image is invisible but still a graphic, which gives drags something to hit across the
      // whole view.
      Image& view_img = image_at(canvas, "View", 0, 400, 1080, 1000, Color::clear());
      scroll = &view_img.object().add_component<ScrollView>();
      scroll->vertical = false;
      RectTransform& content = add_ui_child(view_img.object(), "Content");
      // The content is pinned to the view's left edge and stretched to its height, so its x is the
      // scroll offset: 0 at the first page and negative further on.
      content.anchor_min = {0, 0};
      content.anchor_max = {0, 1};
      content.pivot = {0, 0.5f};
      content.size_delta = {3 * 1080, 0};
      scroll->content = &content;
      // At x = 1180 the button lies 100 into the second page, out of view until the content
      // scrolls.
      Image& page = image_at(content.object(), "Page1Button", 1180, 400, 300, 144);
      page.object().add_component<Button>().add_listener([this] { ++clicks; });
      scroll->add_value_changed_listener([this](Vec2 v) { values.push_back(v.x); });
    });
    h.advance_frames(1);
  }

  float pos() const { return scroll->horizontal_normalized_position(); }

  testing::Harness h;
  UiDriver ui{h};
  // It belongs to the loaded scene, so it must not be used after the canvas is destroyed.
  ScrollView* scroll = nullptr;
  std::vector<float> values;
  int clicks = 0;
};

TEST_F(ScrollViewTest, NormalizedPositionMovesTheContentAndNotifies) {
  EXPECT_FLOAT_EQ(pos(), 0);
  scroll->set_horizontal_normalized_position(0.5f);
  // Half of the 2160 units of travel is 1080, and scrolling forwards moves the content to the
  // left.
  EXPECT_NEAR(h.component<RectTransform>("Canvas/View/Content")->canvas_rect().x, -1080, 0.01);
  EXPECT_NEAR(pos(), 0.5f, 1e-5);
  scroll->set_horizontal_normalized_position(0.5f);  // no change, no notice
  ASSERT_EQ(values.size(), 1u);
  EXPECT_NEAR(values[0], 0.5f, 1e-5);
}

TEST_F(ScrollViewTest, SlowDragFollowsThePointerAndStopsOnRelease) {
  ui.drag_and_hold({800, 900}, {260, 900}, 30, 12);  // 540 to the left, then held still
  // 540 of the 2160 units is 0.25.
  EXPECT_NEAR(pos(), 0.25f, 0.01);
  const float after = pos();
  h.advance_seconds(0.5);
  EXPECT_NEAR(pos(), after, 1e-4);  // no velocity left after holding still
  EXPECT_FALSE(values.empty());
}

TEST_F(ScrollViewTest, FlickKeepsMovingAndSlowsDown) {
  ui.drag({800, 900}, {500, 900}, 5);  // 300 units in 5 frames: a flick
  const float released = pos();
  EXPECT_LT(scroll->velocity().x, -1000);
  h.advance_frames(1);
  // The speed is taken one frame after the release and compared with a later one, so the test sees
  // the slowing down and not just the movement.
  const float v1 = std::fabs(scroll->velocity().x);
  h.advance_seconds(0.3);
  EXPECT_GT(pos(), released + 0.05f);
  EXPECT_LT(std::fabs(scroll->velocity().x), v1);
  h.advance_seconds(5);
  // Exactly zero is expected: the motion has to end, not just become very small.
  EXPECT_EQ(scroll->velocity().x, 0);
}

TEST_F(ScrollViewTest, DraggingPastTheEdgeStretchesThenSettlesBack) {
  ui.drag_and_hold({300, 900}, {700, 900}, 20, 10);  // pull right at the first page
  const float stretched = h.component<RectTransform>("Canvas/View/Content")->canvas_rect().x;
  EXPECT_GT(stretched, 0);
  // The pointer moved 400, so an offset below that shows the resistance at the edge.
  EXPECT_LT(stretched, 400);  // resisted, not followed one to one
  h.advance_seconds(1);
  EXPECT_NEAR(h.component<RectTransform>("Canvas/View/Content")->canvas_rect().x, 0, 0.5);
}

TEST_F(ScrollViewTest, DragStartingOnAButtonScrollsInsteadOfClicking) {
  scroll->set_horizontal_normalized_position(0.5f);
  h.advance_frames(1);
  // The centre is at -1080 + 1180 + 150 = 250 on the canvas, so a drag of 200 to the left stays on
  // the screen.
  const Vec2 b = *ui.center_of("Canvas/View/Content/Page1Button");
  ui.drag_and_hold(b, {b.x - 200, b.y}, 10, 10);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(pos(), 0.5f);
  // The button has moved with the content, so its centre is looked up again. Holding still before
  // the release keeps the content from coasting away before the tap.
  const Vec2 b2 = *ui.center_of("Canvas/View/Content/Page1Button");
  ui.tap(b2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, HorizontalScrollTweenRunsFromTheCurrentValue) {
  scroll->set_horizontal_normalized_position(0.25f);
  TweenHandle t = tween_horizontal_scroll(*scroll, 1, 0.3);
  // This is halfway through the tween. Only bounds are checked, because the test doesn't set the
  // easing curve.
  h.advance_seconds(0.15);
  EXPECT_GT(pos(), 0.25f);
  EXPECT_LT(pos(), 1);
  // Together 0.35 seconds have passed, just over the tween's 0.3.
  h.advance_seconds(0.2);
  EXPECT_TRUE(t.is_complete());
  EXPECT_NEAR(pos(), 1, 1e-4);
}

TEST_F(ScrollViewTest, AlphaTweenDiesWithItsObject) {
  auto& group = h.find("Canvas/View")->add_component<CanvasGroup>();
  TweenOptions linear;
  // With a linear curve, half the time gives half the change, which is what the 0.5 below relies
  // on.
  linear.ease = Ease::Linear;
  TweenHandle t = tween_alpha(group, 0, 1, linear);
  h.advance_seconds(0.5);
  EXPECT_NEAR(group.alpha(), 0.5f, 0.05f);
  // The canvas is destroyed, not the group's own object, so the tween must also notice the loss of
  // an ancestor. The group reference must not be used from here on.
  h.find("Canvas")->destroy();
  h.advance_frames(2);
  EXPECT_FALSE(t.is_active());
  // A tween cut short is neither active nor complete, so callers can tell it from one that reached
  // its end.
  EXPECT_FALSE(t.is_complete());
}

}  // namespace
}  // namespace engine
