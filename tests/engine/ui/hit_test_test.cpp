/*
 * Loads small scenes through the harness and asks UiTree::hit_test which graphic lies on top at a
 * point. The parameterised test stacks two boxes over (100, 100) and changes what could stop the
 * front one from catching the touch; the name of the object returned tells whether it caught it or
 * let it through. The last test covers parents, children and siblings within a single canvas.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/testing/harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_tree.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using namespace ui_test;

// Two canvases with a box each over the same point; the front box is what the case varies.
struct HitCase {
  const char* name;
  // The back canvas is also created first, so with the defaults both order and creation put the
  // front box on top.
  int back_order = 0;
  int front_order = 1;
  bool front_catches = true;
  bool front_active = true;
  bool group = false;  // put a CanvasGroup on the front canvas
  float group_alpha = 1;
  bool group_blocks = true;
  bool front_masked_away = false;  // the front box lies under a mask that excludes the point
  bool blocker = false;            // a full-screen transparent catcher canvas on top (order 100)
  // There is no default, so each case has to set this; left out it would be null, and the string
  // comparison in the test needs a real string.
  const char* expected;            // name of the hit object, "" for none
};

// Inside engine a plain testing:: means the engine's own helpers, so GoogleTest names need the
// leading ::.
class HitTestTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTestTest, TopmostCatcherWins) {
  const HitCase c = GetParam();
  testing::Harness h;
  load(h, "S", [&](Scene& s) {
    SceneObject& back = make_canvas(s, "Back", c.back_order);
    image_at(back, "BackBox", 0, 0, 400, 400);
    SceneObject& front = make_canvas(s, "Front", c.front_order);
    // The group sits on the canvas object, so its settings have to reach FrontBox from an
    // ancestor.
    if (c.group) {
      auto& g = front.add_component<CanvasGroup>();
      g.set_alpha(c.group_alpha);
      g.set_blocks_touches(c.group_blocks);
    }
    SceneObject* parent = &front;
    if (c.front_masked_away) {
      // The mask covers 300 to 400 on both axes, so (100, 100) lies outside it.
      RectTransform& mask = place(front, "Mask", 300, 300, 100, 100);
      mask.object().add_component<RectMask>();
      parent = &mask.object();
      // The box is placed in the mask's space, back over the tested point.
      Image& img = image_at(*parent, "FrontBox", -300, -300, 400, 400);
      img.catches_touches = c.front_catches;
    } else {
      // front_active is applied in this branch only, so combining it with front_masked_away would
      // still test an active box.
      Image& img = image_at(*parent, "FrontBox", 0, 0, 400, 400);
      img.catches_touches = c.front_catches;
      img.object().set_active(c.front_active);
    }
    if (c.blocker) {
      SceneObject& top = make_canvas(s, "Blocker", 100);
      // The image goes on the canvas root, whose rect spans the screen, so it needs no placement
      // and the hit reports the canvas's own name.
      auto& catcher = top.add_component<Image>();
      catcher.color = Color::clear();
    }
  });
  const Graphic* g = UiTree::hit_test({100, 100});
  // A miss is turned into an empty string so that it compares like the other results.
  EXPECT_EQ(std::string(g ? g->object().name() : ""), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTestTest,
    ::testing::Values(
        HitCase{.name = "higher order is in front", .expected = "FrontBox"},
        HitCase{.name = "order beats creation order", .back_order = 5, .expected = "BackBox"},
        HitCase{.name = "non-catching graphic lets touches through",
                .front_catches = false,
                .expected = "BackBox"},
        HitCase{.name = "inactive object is not hit", .front_active = false, .expected = "BackBox"},
        HitCase{.name = "group that does not block lets through",
                .group = true,
                .group_blocks = false,
                .expected = "BackBox"},
        HitCase{.name = "invisible group still blocks",
                .group = true,
                .group_alpha = 0,
                .expected = "FrontBox"},
        HitCase{
            .name = "masked-out part is not hit", .front_masked_away = true, .expected = "BackBox"},
        HitCase{.name = "full-screen transparent blocker catches everything",
                .blocker = true,
                .expected = "Blocker"}),
    [](const ::testing::TestParamInfo<HitCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "non-catching graphic"
      // becomes "non_catching_graphic". Names must still differ after the replacement.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(HitTestTest, ChildrenAreInFrontOfParentsAndLaterSiblingsInFrontOfEarlier) {
  testing::Harness h;
  load(h, "S", [](Scene& s) {
    SceneObject& c = make_canvas(s, "C");
    Image& parent = image_at(c, "Parent", 0, 0, 500, 500);
    image_at(parent.object(), "Child", 0, 0, 200, 200);
    // Sibling covers 300 to 600 and Parent 0 to 500, so (400, 400) is in both, while (250, 100) is
    // past Child's edge at 200 and in Parent alone.
    image_at(c, "Sibling", 300, 300, 300, 300);
  });
  EXPECT_EQ(UiTree::hit_test({100, 100})->object().name(), "Child");
  EXPECT_EQ(UiTree::hit_test({400, 400})->object().name(), "Sibling");
  EXPECT_EQ(UiTree::hit_test({250, 100})->object().name(), "Parent");
  EXPECT_EQ(UiTree::hit_test({900, 900}), nullptr);
}

}  // namespace
}  // namespace engine
