// The renderer's shortcuts (background folded into rows, pixels under opaque fills skipped,
// backdrops drawn into the colours under them) against the same frames drawn item by item.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/media/texture.h"
#include "engine/render/image_difference.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/shadow.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using namespace ui_test;

struct ModalState {
  const char* name;
  float backdrop_alpha = 1;
  float panel_scale = 1;
  float panel_alpha = 1;
  bool second_modal = false;
  bool masked = false;
  bool opaque_cover = false;
};

std::shared_ptr<Texture> logo_texture() {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 64;
  t->rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = t->rgba.data() + (y * 64 + x) * 4;
      const float d = std::hypot(x - 31.5f, y - 31.5f) - 24;
      p[0] = 224;
      p[1] = static_cast<std::uint8_t>(x * 4);
      p[2] = 63;
      p[3] = static_cast<std::uint8_t>(std::clamp(0.5f - d / 2, 0.0f, 1.0f) * 255);
    }
  return t;
}

RectTransform& text(SceneObject& parent, const char* name, const char* s, float x, float y, float w,
                    float h, Color c) {
  RectTransform& rt = place(parent, name, x, y, w, h);
  Label& l = rt.object().add_component<Label>(s);
  l.color = c;
  l.bold = true;
  return rt;
}

void build_screen(Scene& s) {
  SceneObject& screen = make_canvas(s, "Screen", 0);
  Image& bg = screen.add_component<Image>();
  bg.color = Color::hex("#1B1530");
  bg.gradient_bottom = Color::hex("#2E2151");
  image_at(screen, "Logo", 340, 1400, 400, 400).texture = logo_texture();
  text(screen, "Title", "ROTA DO CAFÉ", 48, 1250, 984, 120, Color::white());
  Image& field = image_at(screen, "Field", 80, 816, 920, 132, Color::white().with_alpha(0.14f));
  field.corner_radius = 24;
  field.outline_width = 3;
  field.outline_color = Color::hex("#8A7F92");
  image_at(screen, "Enter", 80, 560, 920, 144, Color::hex("#E07A3F")).corner_radius = 36;
  Image& ring = image_at(screen, "Spinner", 440, 100, 200, 200, Color::white());
  ring.arc_thickness = 16;
  ring.arc_sweep_degrees = 270;
}

void build_modal(Scene& s, const ModalState& m, int order, float x) {
  SceneObject& backdrop = make_canvas(s, "Backdrop" + std::to_string(order), order);
  backdrop.add_component<CanvasGroup>().set_alpha(m.backdrop_alpha);
  backdrop.add_component<Image>().color = Color::black().with_alpha(0.6f);

  SceneObject& modal = make_canvas(s, "Modal" + std::to_string(order), order + 1);
  SceneObject* parent = &modal;
  if (m.masked) {
    RectTransform& mask = place(modal, "Mask", 0, 700, 1080, 400);
    mask.object().add_component<RectMask>();
    parent = &mask.object();
  }
  RectTransform& panel = place(*parent, "Panel", x, m.masked ? -60 : 640, 920, 640);
  panel.object().local_scale = {m.panel_scale, m.panel_scale, 1};
  Image& pi = panel.object().add_component<Image>();
  pi.color = Color::hex("#FFF8EE").with_alpha(m.panel_alpha);
  pi.corner_radius = 48;
  panel.object().add_component<Shadow>();
  text(panel.object(), "Message", "NÃO FOI POSSÍVEL LIGAR AO SERVIDOR.", 48, 300, 824, 200,
       Color::hex("#2B2233"));
  image_at(panel.object(), "Ok", 48, 48, 824, 144, Color::hex("#E07A3F")).corner_radius = 36;
}

class FrameShortcutsTest : public ::testing::TestWithParam<ModalState> {
 protected:
  static RendererOptions in_full() {
    RendererOptions o;
    o.shortcuts = false;
    return o;
  }

  // Draws the frame both ways and compares them.
  void expect_same_frames() {
    fast.draw_frame();
    full.draw_frame();
    const PixelView a = fast.pixels(), b = full.pixels();
    const ImageDifference d =
        ImageDifference::between(a.data, a.pitch, b.data, b.pitch, a.width, a.height);
    EXPECT_LE(d.max_level, 2) << "first at " << d.worst_x << ", " << d.worst_y;
  }

  testing::Harness h;
  UiRenderer fast;
  UiRenderer full{in_full()};
};

TEST_P(FrameShortcutsTest, FrameMatchesTheOneDrawnInFull) {
  const ModalState m = GetParam();
  load(h, "Screen", build_screen);
  h.advance_frames(1);
  // The screen alone first: what the shortcuts skip under the panel must not show through.
  fast.draw_frame();
  h.scenes().register_builder("Modal", [&](Scene& s) {
    build_modal(s, m, 10, 80);
    if (m.second_modal) build_modal(s, m, 20, 40);
    if (m.opaque_cover) image_at(make_canvas(s, "Cover", 30), "All", -10, -10, 1100, 1940);
  });
  h.scenes().load_now("Modal", LoadMode::Additive);
  h.advance_frames(1);
  expect_same_frames();
}

INSTANTIATE_TEST_SUITE_P(
    Modals, FrameShortcutsTest,
    ::testing::Values(ModalState{"Open"}, ModalState{"FadingInAndGrowing", 0.35f, 0.6f},
                      ModalState{"TranslucentPanel", 1, 1, 0.9f},
                      ModalState{"TwoStacked", 1, 1, 1, true},
                      ModalState{"PanelUnderAMask", 1, 1, 1, false, true},
                      ModalState{"CoveredByAnOpaqueFill", 1, 1, 1, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct CameraViewCase {
  const char* name;
  float x, y, w, h;  // the view's box on the canvas
  float alpha;
};

class CameraViewShortcutsTest : public FrameShortcutsTest {};

// The background under an opaque camera view is not written: where the view is translucent or
// does not reach, it must still show as in the frame drawn in full.
TEST_F(CameraViewShortcutsTest, FrameMatchesTheOneDrawnInFull) {
  const CameraViewCase cases[] = {{"Covering", -20, -30, 1120, 1990, 1},
                                  {"LowerPart", 0, 0, 1080, 1300.5f, 1},
                                  {"Fading", -20, -30, 1120, 1990, 0.5f}};
  auto picture = std::make_shared<Texture>();
  picture->width = 48;
  picture->height = 64;
  picture->rgba.resize(48 * 64 * 4);
  for (std::size_t i = 0; i < picture->rgba.size(); ++i)
    picture->rgba[i] = static_cast<std::uint8_t>(i * 37 % 251);
  for (const CameraViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    load(h, c.name, [&](Scene& s) {
      build_screen(s);
      RectTransform& view = place(make_canvas(s, "Camera", 5), "View", c.x, c.y, c.w, c.h);
      RawImage& raw = view.object().add_component<RawImage>();
      raw.texture = picture;
      raw.streamed = true;
      raw.color = Color::white().with_alpha(c.alpha);
      SceneObject& hud = make_canvas(s, "Hud", 6);
      // An opaque bar over part of the rows of the view: those rows are drawn around it.
      image_at(hud, "Bar", 200, 1650, 600, 90, Color::hex("#2B2233"));
      text(hud, "Hint", "ALINHE OS CARTÕES", 48, 1500, 984, 120, Color::white());
    });
    h.advance_frames(1);
    expect_same_frames();
  }
}

}  // namespace
}  // namespace engine
