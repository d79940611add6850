/*
 * Checks how a vertical layout group and a content size fitter arrange and size a column of rows.
 * The fixture builds the column once per test; each test changes rows, text or group settings and
 * then calls LayoutRebuilder::rebuild_immediate before it reads any rect. Canvas y grows upwards,
 * so the stack runs from the column's top at 1820 towards smaller values.
 */
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using namespace ui_test;

class LayoutTest : public ::testing::Test {
 protected:
  // A column 600 wide at the top of the canvas, fitted to its children's height.
  void SetUp() override {
    load(h, "S", [this](Scene& s) {
      SceneObject& canvas = make_canvas(s, "Canvas");
      RectTransform& col = add_ui_child(canvas, "Column");
      // Anchor and pivot are both the top left corner, so when the fitter changes the height the
      // top edge stays put and the bottom edge moves.
      col.anchor_min = col.anchor_max = {0, 1};
      col.pivot = {0, 1};
      col.anchored_position = {100, -100};
      // The height of 10 is only a starting value that the fitter replaces; the width of 600
      // stays.
      col.size_delta = {600, 10};
      group = &col.object().add_component<VerticalLayoutGroup>();
      // The order is left, right, top, bottom: the rows start 10 in, are 600 - 10 - 20 = 570 wide,
      // and have 30 above and 40 below them.
      group->padding = {10, 20, 30, 40};
      group->spacing = 8;
      fitter = &col.object().add_component<ContentSizeFitter>();
      fitter->vertical_fit = ContentSizeFitter::Fit::PreferredSize;
      // The preferred heights are 100, 110 and 120, all different, so a row given another row's
      // height shows up in the rects.
      for (int i = 0; i < 3; ++i) {
        RectTransform& row = add_ui_child(col.object(), "Row" + std::to_string(i));
        row.object().add_component<LayoutElement>().preferred_height = 100.0f + 10 * i;
      }
      column = &col;
    });
  }

  testing::Harness h;
  // These point into the loaded scene, which owns the components, so they hold only while the
  // harness keeps that scene alive.
  RectTransform* column = nullptr;
  VerticalLayoutGroup* group = nullptr;
  ContentSizeFitter* fitter = nullptr;
};

TEST_F(LayoutTest, StacksChildrenInsidePaddingAndFitsTheColumn) {
  LayoutRebuilder::rebuild_immediate(*column);
  // Column top at 1920 - 100; fitted height 30 + 100 + 8 + 110 + 8 + 120 + 40 = 416.
  EXPECT_EQ(column->canvas_rect(), (Rect{100, 1820 - 416, 600, 416}));
  const Rect r0 = h.component<RectTransform>("Canvas/Column/Row0")->canvas_rect();
  const Rect r1 = h.component<RectTransform>("Canvas/Column/Row1")->canvas_rect();
  const Rect r2 = h.component<RectTransform>("Canvas/Column/Row2")->canvas_rect();
  // Going down from 1820, Row0 starts at 1690, Row1 at 1572 and Row2 at 1444; taking off the
  // bottom padding of 40 gives 1404, the column's own lower edge.
  EXPECT_EQ(r0, (Rect{110, 1820 - 30 - 100, 570, 100}));
  EXPECT_EQ(r1, (Rect{110, r0.y - 8 - 110, 570, 110}));
  EXPECT_EQ(r2, (Rect{110, r1.y - 8 - 120, 570, 120}));
  EXPECT_FLOAT_EQ(r2.y - 40, column->canvas_rect().y);
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoRoom) {
  h.find("Canvas/Column/Row1")->set_active(false);
  h.find("Canvas/Column/Row2")->get_component<LayoutElement>()->ignore_layout = true;
  LayoutRebuilder::rebuild_immediate(*column);
  // Only Row0 is left, so the height is 170, with no spacing counted for the two rows that dropped
  // out.
  EXPECT_FLOAT_EQ(column->size().y, 30 + 100 + 40);
}

TEST_F(LayoutTest, WrappedLabelGrowsTheColumnAsItsTextGetsLonger) {
  // The label becomes a fourth child below the rows. They don't change between the two rebuilds,
  // so any growth of the column comes from the text.
  RectTransform& text = add_ui_child(column->object(), "Text");
  Label& label = text.object().add_component<Label>("CURTO");
  label.font_size = 44;
  LayoutRebuilder::rebuild_immediate(*column);
  const float one_line = column->size().y;
  label.set_text(
      "UMA MENSAGEM BEM MAIS COMPRIDA QUE TEM DE QUEBRAR EM VÁRIAS LINHAS DENTRO DA COLUNA");
  LayoutRebuilder::rebuild_immediate(*column);
  const float many_lines = column->size().y;
  EXPECT_GT(many_lines, one_line + label.layout().line_height);
  // The label got the column's inner width, so its lines fit in it.
  EXPECT_FLOAT_EQ(text.size().x, 570);
  // Half a unit of slack allows for rounding in the measured widths.
  for (const auto& line : label.layout().lines) EXPECT_LE(line.width, 570.5f) << line.text;
}

TEST_F(LayoutTest, ChildAlignmentPlacesUncontrolledWidths) {
  // With width control off the group leaves each row at its own 200 and only decides where it
  // goes.
  group->control_child_width = false;
  for (int i = 0; i < 3; ++i)
    h.component<RectTransform>("Canvas/Column/Row" + std::to_string(i))->size_delta.x = 200;
  group->child_alignment = HorizontalAlign::Right;
  LayoutRebuilder::rebuild_immediate(*column);
  EXPECT_FLOAT_EQ(h.component<RectTransform>("Canvas/Column/Row0")->canvas_rect().x,
                  100 + 600 - 20 - 200);
  // Centring uses the space inside the padding, 570 wide from x = 110, which gives 295; centring
  // in the whole column would give 300.
  group->child_alignment = HorizontalAlign::Center;
  LayoutRebuilder::rebuild_immediate(*column);
  EXPECT_FLOAT_EQ(h.component<RectTransform>("Canvas/Column/Row0")->canvas_rect().x,
                  100 + 10 + (570 - 200) / 2.0f);
}

}  // namespace
}  // namespace engine
