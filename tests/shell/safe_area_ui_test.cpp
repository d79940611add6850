/*
 * Checks that a panel's anchors follow the screen's usable area, expressed as fractions of the
 * screen size. Each test first sets orientation, size and area on the harness's screen, then loads
 * a small scene whose panel carries the SafeAreaUI component. The table compares anchors for
 * several screens and ignore flags. Two further tests cover when the fit is repeated: after a
 * change if updating is on, otherwise when the component is enabled.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "shell/safe_area_ui.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

using engine::ScreenOrientation;

// One row of the table: the screen as set, the ignore flags and the anchors expected from them.
// `safe` is x, y, width and height in pixels, and `min` and `max` are fractions from 0 to 1.
struct SafeAreaCase {
  const char* name;
  ScreenOrientation orientation;
  int width, height;
  engine::Rect safe;
  bool ignoreX, ignoreY;
  engine::Vec2 min, max;
};

// GoogleTest finds this function by its name and signature and uses it to print the parameter, so
// a failure shows the row's name and not its raw bytes.
void PrintTo(const SafeAreaCase& c, std::ostream* os) {
  *os << c.name;
}

class SafeAreaTest : public ShellTest {
 protected:
  engine::Screen& screen() { return harness.platform().screen(); }
  void set_screen(ScreenOrientation o, int w, int h, engine::Rect safe) {
    screen().set_orientation(o);
    screen().set_size(w, h);
    screen().set_safe_area(safe);
  }
  // Set the screen before calling this: the component fits the panel during the load, so the
  // anchors can be read without a step. The reference points into the loaded scene and is valid
  // only as long as that scene is.
  engine::RectTransform& make_panel(bool ignoreX, bool ignoreY, bool update) {
    // Captures by value, because the builder stays registered after this function has returned.
    harness.scenes().register_builder("Fit", [=](engine::Scene& s) {
      engine::SceneObject& canvas = s.create_object("Canvas");
      canvas.add_component<engine::RectTransform>();
      canvas.add_component<engine::Canvas>();
      engine::RectTransform& panel = engine::add_ui_child(canvas, "Panel");
      // The panel starts out filling its parent, and the component then narrows the anchors.
      panel.stretch_to_parent();
      panel.object().add_component<shell::SafeAreaUI>(ignoreX, ignoreY, update);
    });
    harness.scenes().load_now("Fit", engine::LoadMode::Single);
    return *harness.component<engine::RectTransform>("Fit:Canvas/Panel");
  }
};

// Adds the parameter in a class of its own, so the plain SafeAreaTest cases below run once and not
// for each row.
class SafeAreaTable : public SafeAreaTest, public ::testing::WithParamInterface<SafeAreaCase> {};

TEST_P(SafeAreaTable, AnchorsAreTheSafeAreaAsFractionsOfTheScreen) {
  const SafeAreaCase& c = GetParam();
  set_screen(c.orientation, c.width, c.height, c.safe);
  engine::RectTransform& panel = make_panel(c.ignoreX, c.ignoreY, true);
  // The table gives four decimals, so the tolerance is half a unit of the last one. 63 / 2340 is
  // 0.02692, which differs from 0.0269 by about 2e-5.
  EXPECT_NEAR(panel.anchor_min.x, c.min.x, 5e-5);
  EXPECT_NEAR(panel.anchor_min.y, c.min.y, 5e-5);
  EXPECT_NEAR(panel.anchor_max.x, c.max.x, 5e-5);
  EXPECT_NEAR(panel.anchor_max.y, c.max.y, 5e-5);
}

// The minimum is the area's corner divided by the screen size, the maximum the corner plus the
// area's size, divided likewise. In "portrait" y runs from 63 / 2340 = 0.0269 to (63 + 2214) /
// 2340 = 0.9731. In "landscape_left" x runs from 132 / 2340 = 0.0564 to 2208 / 2340 = 0.9436, and
// y ends at (63 + 1017) / 1080 = 1. An ignored axis spans 0 to 1 whatever the area is. The row
// names become test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Orientations, SafeAreaTable,
                         ::testing::Values(SafeAreaCase{"portrait",
                                                        ScreenOrientation::Portrait,
                                                        1080,
                                                        2340,
                                                        {0, 63, 1080, 2214},
                                                        false,
                                                        false,
                                                        {0, 0.0269f},
                                                        {1, 0.9731f}},
                                           SafeAreaCase{"portrait_ignore_y",
                                                        ScreenOrientation::Portrait,
                                                        1080,
                                                        2340,
                                                        {0, 63, 1080, 2214},
                                                        false,
                                                        true,
                                                        {0, 0},
                                                        {1, 1}},
                                           SafeAreaCase{"upside_down",
                                                        ScreenOrientation::PortraitUpsideDown,
                                                        1080,
                                                        2340,
                                                        {0, 102, 1080, 2175},
                                                        false,
                                                        false,
                                                        {0, 0.0436f},
                                                        {1, 0.9731f}},
                                           SafeAreaCase{"landscape_left",
                                                        ScreenOrientation::LandscapeLeft,
                                                        2340,
                                                        1080,
                                                        {132, 63, 2076, 1017},
                                                        false,
                                                        false,
                                                        {0.0564f, 0.0583f},
                                                        {0.9436f, 1}},
                                           SafeAreaCase{"landscape_right_ignore_x",
                                                        ScreenOrientation::LandscapeRight,
                                                        2340,
                                                        1080,
                                                        {132, 63, 2076, 1017},
                                                        true,
                                                        false,
                                                        {0, 0.0583f},
                                                        {1, 1}},
                                           SafeAreaCase{"full_screen",
                                                        ScreenOrientation::Portrait,
                                                        1080,
                                                        1920,
                                                        {0, 0, 1080, 1920},
                                                        false,
                                                        false,
                                                        {0, 0},
                                                        {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeAreaTest, ARotationAloneStillReapplies) {
  set_screen(ScreenOrientation::Portrait, 1080, 2340, {0, 63, 1080, 2214});
  engine::RectTransform& panel = make_panel(false, false, true);
  step();
  // A value that no fit would give serves as a marker: it survives as long as the component
  // applies nothing, and the next fit overwrites it.
  panel.anchor_min = {0.5f, 0.5f};
  step();
  EXPECT_EQ(panel.anchor_min.x, 0.5f) << "nothing changed, nothing applied";
  // Size and area keep their values, so the orientation is the only difference the component can
  // react to. The result is therefore the same 63 / 2340 as before.
  screen().set_orientation(ScreenOrientation::PortraitUpsideDown);
  step();
  EXPECT_NEAR(panel.anchor_min.y, 0.0269f, 5e-5);
  EXPECT_EQ(panel.anchor_min.x, 0.0f);
}

TEST_F(SafeAreaTest, WithoutUpdateItFitsOnlyWhenEnabled) {
  set_screen(ScreenOrientation::Portrait, 1080, 2340, {0, 63, 1080, 2214});
  engine::RectTransform& panel = make_panel(false, false, false);
  // The new area is the whole screen, which would give a minimum of 0. After three frames the
  // anchor still has the value from the load, as updating is off.
  screen().set_safe_area({0, 0, 1080, 2340});
  step(3);
  EXPECT_NEAR(panel.anchor_min.y, 0.0269f, 5e-5);
  auto* fit = panel.object().get_component<shell::SafeAreaUI>();
  // Switching the component off and on again makes it fit to the current area within the call, so
  // the anchor is 0 without another step.
  fit->set_enabled(false);
  fit->set_enabled(true);
  EXPECT_EQ(panel.anchor_min.y, 0.0f);
}

}  // namespace
}  // namespace shell_test
