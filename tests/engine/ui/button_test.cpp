/*
 * Drives a button and a toggle through simulated touches and checks clicks, looks and input flags.
 * The fixture builds both under one canvas with a CanvasGroup, and their listeners record into
 * clicks and changes. UiDriver supplies the pointer events, and the harness advances frames so
 * that input and looks take effect. Checks on looks and per-frame flags therefore depend on how
 * many frames have passed since the event.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using namespace ui_test;
using testing::UiDriver;

// The widget pointers belong to the loaded scene and dangle once a test destroys their object. The
// counters live in the fixture, so they can still be read after that.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    load(h, "S", [this](Scene& s) {
      SceneObject& canvas = make_canvas(s, "Canvas");
      // Sits on the canvas, above both widgets, so one switch on the group reaches the button and
      // the toggle.
      group = &canvas.add_component<CanvasGroup>();
      Image& img = image_at(canvas, "Button", 100, 100, 400, 144, Color::hex("#E07A3F"));
      button = &img.object().add_component<Button>();
      // The returned connection is dropped on purpose: that leaves the listener in place for the
      // button's whole life.
      button->add_listener([this] { ++clicks; });
      image = &img;
      Image& t = image_at(canvas, "Toggle", 100, 400, 100, 100);
      toggle = &t.object().add_component<Toggle>();
      toggle->checkmark = &image_at(t.object(), "Check", 20, 20, 60, 60).object();
      toggle->add_listener([this](bool on) { changes.push_back(on); });
    });
    h.advance_frames(1);
  }

  testing::Harness h;
  // Built from h, so it has to be declared after it; members are initialised in declaration order.
  UiDriver ui{h};
  CanvasGroup* group = nullptr;
  Button* button = nullptr;
  Image* image = nullptr;
  Toggle* toggle = nullptr;
  int clicks = 0;
  std::vector<bool> changes;
};

TEST_F(ButtonTest, TapClicksOnce) {
  EXPECT_TRUE(ui.press("Canvas/Button"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedLookIsDarkerAndSmallerWithin80Milliseconds) {
  const Vec2 c = *ui.center_of("Canvas/Button");
  auto* rt = h.component<RectTransform>("Canvas/Button");
  ui.pointer_down(c);
  h.advance_frames(1);  // the press lands; the look starts moving
  // After one frame the tint must lie strictly between its rest and pressed values, which shows
  // that it moves gradually instead of jumping.
  EXPECT_LT(image->state_tint.r, 1.0f);
  EXPECT_GT(image->state_tint.r, button->pressed_tint.r);
  h.advance_seconds(0.08);
  // Equality, not nearness, is expected: the transition has to finish on the pressed values within
  // the time given.
  EXPECT_FLOAT_EQ(image->state_tint.r, button->pressed_tint.r);
  EXPECT_FLOAT_EQ(rt->look_scale, Button::kPressedScale);
  EXPECT_LT(image->drawn_color().r, image->color.r);
  ui.pointer_up(c);
  h.advance_seconds(0.1);
  EXPECT_FLOAT_EQ(image->state_tint.r, 1.0f);
  EXPECT_FLOAT_EQ(rt->look_scale, 1.0f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledButtonIsGreyedAndIgnoresTouches) {
  button->set_interactable(false);
  // The greyed look is checked only after a frame has passed, as are the later changes of look in
  // this test.
  h.advance_frames(1);
  EXPECT_FLOAT_EQ(image->state_grey, 1.0f);
  EXPECT_LT(image->drawn_color().a, 1.0f);
  EXPECT_FALSE(ui.press("Canvas/Button")) << "a press on a disabled button fails";
  // A direct click() has to respect the disabled state too, not just touches.
  button->click();
  EXPECT_EQ(clicks, 0);

  button->disabled_color = Color::hex("#8A7F92");
  h.advance_frames(1);
  // A disabled colour of the button's own is drawn exactly as given, in place of the faded grey
  // checked above.
  EXPECT_EQ(image->drawn_color(), Color::hex("#8A7F92"));
  button->set_interactable(true);
  h.advance_frames(1);
  EXPECT_EQ(image->drawn_color(), image->color);
}

// The touch lands on the button (nothing behind it gets it), but nothing fires, and the press
// says so.
TEST_F(ButtonTest, NonInteractableGroupStopsClicksButStillCatchesTouches) {
  group->set_interactable(false);
  EXPECT_FALSE(ui.press("Canvas/Button"));
  button->click();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(ui.press("Canvas/Toggle"));
  EXPECT_TRUE(changes.empty());
  group->set_interactable(true);
  // With the group enabled again, a widget's own switch affects that widget alone.
  toggle->set_interactable(false);
  EXPECT_FALSE(ui.press("Canvas/Toggle"));
  EXPECT_TRUE(ui.press("Canvas/Button"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleasingOutsideOrDraggingAwayDoesNotClick) {
  const Vec2 c = *ui.center_of("Canvas/Button");
  // The button is 144 high, so a release 400 below its centre lands well outside it.
  ui.drag(c, {c.x, c.y + 400}, 5);
  EXPECT_EQ(clicks, 0);
  // Moving a little (under the drag threshold) and releasing inside still clicks.
  ui.drag(c, {c.x + 4, c.y}, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenersMayChangeTheListDuringAClick) {
  button->add_listener([this] { button->remove_all_listeners(); });
  button->add_listener([this] { ++clicks; });
  button->click();
  // The first click runs all three listeners although the second one empties the list: the
  // fixture's adds 1 and the last adds 1. The next click finds no listeners, so the count stays at
  // 2.
  EXPECT_EQ(clicks, 2);  // the list as it was when the click started
  button->click();
  EXPECT_EQ(clicks, 2);
}

// A listener kept in a connection ends with it, also in the middle of a click; a connection
// that outlives its button is harmless.
TEST_F(ButtonTest, AListenerKeptInAConnectionEndsWithIt) {
  int kept = 0, later = 0;
  Connection first = button->add_listener([&] { ++kept; });
  // Declared before the listener that resets it, which captures it by reference; the connection it
  // will hold is assigned only after that listener is added, so the resetter runs first.
  Connection second;
  button->add_listener([&] { second.reset(); });
  second = button->add_listener([&] { ++later; });
  button->click();
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(later, 0) << "ended by an earlier listener of the same click";
  first.reset();
  button->click();
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(clicks, 2) << "a dropped subscription keeps its listener";
  Connection outliving = button->add_listener([] {});
  button->object().destroy();
  // Lets the destroyed button actually be freed, so that the reset below acts on a connection
  // whose button is gone.
  h.advance_frames(1);
  outliving.reset();
}

TEST_F(ButtonTest, ToggleFlipsOnTapAndNotifiesOnlyOnChange) {
  EXPECT_FALSE(toggle->is_on());
  EXPECT_FALSE(toggle->checkmark->active_self());
  ui.press("Canvas/Toggle");
  EXPECT_TRUE(toggle->is_on());
  EXPECT_TRUE(toggle->checkmark->active_self());
  toggle->set_is_on(true);  // no change, no notice
  toggle->set_is_on(false);
  toggle->set_is_on_without_notify(true);
  // The tap adds true and set_is_on(false) adds false. Setting the value it already had, and the
  // change without notice, add nothing.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  toggle->set_interactable(false);
  EXPECT_FALSE(ui.press("Canvas/Toggle"));
  EXPECT_TRUE(toggle->is_on());
}

TEST_F(ButtonTest, InputFlagsLastOneFrame) {
  const Vec2 c = *ui.center_of("Canvas/Button");
  ui.pointer_down(c);
  h.advance_frames(1);
  EXPECT_TRUE(ui.input().pointer_pressed_this_frame());
  EXPECT_TRUE(ui.input().pointer_down());
  h.advance_frames(1);
  EXPECT_FALSE(ui.input().pointer_pressed_this_frame());
  ui.pointer_up(c);
  h.advance_frames(1);
  EXPECT_TRUE(ui.input().pointer_released_this_frame());
  EXPECT_FALSE(ui.input().pointer_down());
  // center_of() answers in canvas units while the input reports screen positions, hence the
  // conversion.
  EXPECT_EQ(ui.input().pointer_position(), ui.to_screen(c));
  ui.back();
  EXPECT_TRUE(ui.input().back_pressed_this_frame());
  h.advance_frames(1);
  EXPECT_FALSE(ui.input().back_pressed_this_frame());
}

TEST_F(ButtonTest, DestroyedWhilePressedIsForgotten) {
  const Vec2 c = *ui.center_of("Canvas/Button");
  ui.pointer_down(c);
  h.advance_frames(1);
  // Destroys the button between press and release, so the release has to cope with a target that
  // no longer exists. The fixture's button and image pointers must not be used from here on.
  h.find("Canvas/Button")->destroy();
  h.advance_frames(1);  // freed at the end of this frame
  ui.pointer_up(c);
  h.advance_frames(1);
  EXPECT_EQ(clicks, 0);
}

// The right button is a gesture of its own: dragging with it across a button clicks nothing,
// never presses the pointer, and the frames report how far it moved; the left button still
// clicks afterwards.
TEST_F(ButtonTest, RightDragIsItsOwnGestureAndNeverClicks) {
  Input& in = ui.input();
  // These events go straight to Input, which works in screen positions, so the centre is scaled
  // from canvas units by hand.
  const Vec2 c = *ui.center_of("Canvas/Button") * Canvas::scale_factor();
  in.push_secondary_down(c);
  h.advance_frames(1);
  EXPECT_TRUE(in.secondary_pressed_this_frame());
  EXPECT_TRUE(in.secondary_down());
  EXPECT_FALSE(in.pointer_down());
  Vec2 moved{};
  for (int i = 1; i <= 4; ++i) {
    in.push_pointer_move({c.x + 10.0f * i, c.y + 2.0f * i});
    h.advance_frames(1);
    // Each frame reports only its own movement, so the parts are summed: four moves of (10, 2)
    // make (40, 8).
    moved = moved + in.secondary_drag_this_frame();
    EXPECT_FALSE(in.pointer_pressed_this_frame());
  }
  in.push_secondary_up({c.x + 50, c.y + 10});
  h.advance_frames(1);
  // The release happens at a new position, and its last (10, 2) must count as well to reach (50,
  // 10).
  moved = moved + in.secondary_drag_this_frame();
  EXPECT_TRUE(in.secondary_released_this_frame());
  EXPECT_FALSE(in.secondary_down());
  EXPECT_FLOAT_EQ(moved.x, 50);
  EXPECT_FLOAT_EQ(moved.y, 10);
  EXPECT_EQ(clicks, 0);
  // Moving with no button held drags nothing.
  in.push_pointer_move({c.x, c.y});
  h.advance_frames(1);
  EXPECT_FLOAT_EQ(in.secondary_drag_this_frame().x, 0);
  EXPECT_TRUE(ui.press("Canvas/Button"));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
