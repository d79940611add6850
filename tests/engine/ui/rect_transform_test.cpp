/*
 * Checks how RectTransform turns anchors, pivot, position and size into a rect, how scale and
 * local position then change the rect on the canvas, and how Canvas derives its size and scale
 * from the screen. Rects are written as x, y, width, height from the lower left corner with y
 * upwards. The scenes are loaded through the harness, and the transforms are then looked up by
 * path.
 */
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using namespace ui_test;

// The size is the span between the anchors plus size_delta, and position moves the pivot point
// away from the anchors.
struct PlacementCase {
  const char* name;
  Vec2 anchor_min, anchor_max, pivot, position, size_delta;
  Rect expected;  // in a 1000 x 500 parent
};

TEST(RectTransformTest, ResolvesAnchorsPivotSizeAndPosition) {
  // In "top-right corner" the anchor is (1000, 500), the position moves the pivot to (990, 490),
  // and a pivot of (1, 1) takes off the whole size, giving (890, 440). In "stretched with insets"
  // the width is 1000 - 40 = 960, centred on 500, so x is 20.
  const PlacementCase cases[] = {
      {"centred box",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {450, 225, 100, 50}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {890, 440, 100, 50}},
      {"stretched with insets",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -20},
       {20, 10, 960, 480}},
      {"stretched width, fixed height at top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -30},
       {0, 100},
       {0, 370, 1000, 100}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 500, 500}},
      {"pivot moves the box, not the anchor",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {1, 0},
       {0, 0},
       {100, 50},
       {400, 250, 100, 50}},
  };
  for (const auto& c : cases) {
    testing::Harness h;
    load(h, "S", [&](Scene& s) {
      SceneObject& canvas = make_canvas(s, "Canvas");
      // The parent sits at the canvas origin without scale, so rect() and canvas_rect() must agree
      // and one expected value serves both.
      RectTransform& parent = place(canvas, "Parent", 0, 0, 1000, 500);
      RectTransform& rt = add_ui_child(parent.object(), "Child");
      rt.anchor_min = c.anchor_min;
      rt.anchor_max = c.anchor_max;
      rt.pivot = c.pivot;
      rt.anchored_position = c.position;
      rt.size_delta = c.size_delta;
    });
    auto* rt = h.component<RectTransform>("Canvas/Parent/Child");
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->rect(), c.expected) << c.name;
    EXPECT_EQ(rt->canvas_rect(), c.expected) << c.name;
  }
}

TEST(RectTransformTest, ScaleActsAboutThePivotAndReachesChildren) {
  testing::Harness h;
  load(h, "S", [](Scene& s) {
    SceneObject& canvas = make_canvas(s, "Canvas");
    RectTransform& panel = place(canvas, "Panel", 100, 100, 200, 100);
    // Moving the pivot alone would shift the box, so the position is set again to the centre of
    // the area from (100, 100) to (300, 200).
    panel.pivot = {0.5f, 0.5f};
    panel.anchored_position = {200, 150};  // centre stays at (200, 150)
    panel.object().local_scale = {0.5f, 0.5f, 1};
    RectTransform& child = place(panel.object(), "Child", 0, 0, 100, 100);
    (void)child;
  });
  auto* panel = h.component<RectTransform>("Canvas/Panel");
  auto* child = h.component<RectTransform>("Canvas/Panel/Child");
  // rect() leaves the scale out; only canvas_rect() shows it.
  EXPECT_EQ(panel->rect(), (Rect{100, 100, 200, 100}));
  // Half size about (200, 150) is 100 x 50, which puts the corner at (150, 125). The child keeps
  // to that corner and shrinks from 100 to 50.
  EXPECT_EQ(panel->canvas_rect(), (Rect{150, 125, 100, 50}));
  EXPECT_EQ(child->canvas_rect(), (Rect{150, 125, 50, 50}));
  panel->look_scale = 2;  // a look multiplies with the object's own scale
  // 0.5 * 2 = 1, so the panel is back at its full size.
  EXPECT_EQ(panel->canvas_rect(), (Rect{100, 100, 200, 100}));
}

TEST(RectTransformTest, PositionTweensMoveUserInterfaceObjects) {
  testing::Harness h;
  load(h, "S", [](Scene& s) {
    SceneObject& canvas = make_canvas(s, "Canvas");
    place(canvas, "Box", 10, 10, 50, 50);
  });
  auto* rt = h.component<RectTransform>("Canvas/Box");
  // The local position is added to the anchored one, 10 + 5 = 15 and 10 - 5 = 5. It is set
  // directly here, in the place of a tween.
  rt->object().local_position = {5, -5, 0};
  EXPECT_EQ(rt->canvas_rect(), (Rect{15, 5, 50, 50}));
}

// The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the screen
// divided by it. For 1920 x 1080 that is 1080 / 1920 = 0.5625, so the canvas is 1920 / 0.5625 =
// 3413.333 wide and still 1920 high. The canvas is therefore never smaller than the reference on
// either axis.
TEST(CanvasTest, CanvasSpansTheScreenAtTheReferenceScale) {
  struct Case {
    int w, h;
    Vec2 size;
    float scale;
  } cases[] = {
      {1080, 1920, {1080, 1920}, 1},
      {540, 960, {1080, 1920}, 0.5f},
      {1080, 2340, {1080, 2340}, 1},  // a tall phone: more canvas height
      {1920, 1080, {3413.333f, 1920}, 0.5625f},
      {0, 0, {1080, 1920}, 1},  // nonsense falls back to the reference
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Canvas::scale_factor_for_screen(c.w, c.h), c.scale, 1e-4) << c.w << "x" << c.h;
    const Vec2 size = Canvas::size_for_screen(c.w, c.h);
    EXPECT_NEAR(size.x, c.size.x, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(size.y, c.size.y, 0.01) << c.w << "x" << c.h;
  }
}

TEST(CanvasTest, CanvasRootFollowsThePlatformScreen) {
  testing::Harness h;
  // The size is set before the scene loads, so this test does not cover a resize under a live
  // canvas.
  h.platform().screen().set_size(1080, 2340);
  load(h, "S", [](Scene& s) {
    SceneObject& canvas = make_canvas(s, "Canvas");
    RectTransform& top = add_ui_child(canvas, "Top");
    top.anchor_min = {0, 1};
    top.anchor_max = {1, 1};
    top.pivot = {0.5f, 1};
    top.size_delta = {0, 100};
  });
  EXPECT_EQ(h.component<RectTransform>("Canvas")->rect(), (Rect{0, 0, 1080, 2340}));
  // The strip hangs from the top edge, so its lower edge is at 2340 - 100 = 2240 and its width
  // follows the canvas.
  EXPECT_EQ(h.component<RectTransform>("Canvas/Top")->canvas_rect(), (Rect{0, 2240, 1080, 100}));
}

}  // namespace
}  // namespace engine
