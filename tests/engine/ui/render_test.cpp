#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/testing/frame_checks.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/shadow.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using testing::Harness;
using testing::UiDriver;
using namespace ui_test;

void build_modal(Scene& s) {
  SceneObject& screen = make_canvas(s, "Screen", 0);
  Image& bg = screen.get_component<RectTransform>()->object().add_component<Image>();
  bg.color = Color::hex("#1B1530");
  bg.gradient_bottom = Color::hex("#2E2151");
  RectTransform& title = place(screen, "Title", 48, 1600, 984, 160);
  Label& tl = title.object().add_component<Label>("BEM-VINDO AO CAFÉ");
  tl.font_size = 72;
  tl.bold = true;

  SceneObject& modal = make_canvas(s, "Modal", 10);
  Image& backdrop = modal.add_component<Image>();
  backdrop.color = Color::black().with_alpha(0.6f);
  RectTransform& panel = place(modal, "Panel", 80, 660, 920, 600);
  Image& pi = panel.object().add_component<Image>();
  pi.color = Color::hex("#FFF8EE");
  pi.corner_radius = 48;
  panel.object().add_component<Shadow>();
  RectTransform& msg = place(panel.object(), "Message", 48, 200, 824, 300);
  Label& ml = msg.object().add_component<Label>(
      "AÇÃO NÃO CONCLUÍDA: VERIFIQUE A SUA LIGAÇÃO À INTERNET E TENTE OUTRA VEZ");
  ml.color = Color::hex("#2B2233");
  RectTransform& button = place(panel.object(), "Ok", 48, 48, 824, 144);
  Image& bi = button.object().add_component<Image>();
  bi.color = Color::hex("#E07A3F");
  bi.corner_radius = 36;
  RectTransform& bl = add_ui_child(button.object(), "Label");
  bl.stretch_to_parent();
  Label& bll = bl.object().add_component<Label>("ENTENDI");
  bll.bold = true;
  bll.font_size = 48;
}

TEST(RenderTest, ModalFrameIsDrawnWithAccentedText) {
  Harness h;
  UiDriver ui(h);
  load(h, "Modal", build_modal);
  h.advance_frames(1);
  const auto path = UiDriver::screenshot_path("ui_modal.png");
  ASSERT_TRUE(ui.screenshot(path));
  EXPECT_FALSE(testing::is_blank(ui.renderer().pixels()));
}

}  // namespace
}  // namespace engine
