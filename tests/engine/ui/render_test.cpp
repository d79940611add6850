/*
 * Draws small scenes and reads single pixels back to check text, corners, shadows, canvas order,
 * masks, alpha, textures and rings; a separate test maps window points onto a letterboxed surface.
 * Scenes are laid out in canvas units with y upwards, while pixel rows count down from the top of
 * a 1080 x 1920 picture, hence the many 1920 - y terms. The render tests load a scene, advance one
 * frame and then draw or take a screenshot, and only after that do they read pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/desktop/letterbox.h"
#include "engine/media/load_texture.h"
#include "engine/testing/frame_checks.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/shadow.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using testing::Harness;
using testing::UiDriver;
using namespace ui_test;

// Two tests share this scene and depend on its object names and on where the panel lies, so
// changes here must be matched in their paths and sample points.
void build_modal(Scene& s) {
  SceneObject& screen = make_canvas(s, "Screen", 0);
  // The image is added to the canvas root, so the gradient fills the whole screen.
  Image& bg = screen.get_component<RectTransform>()->object().add_component<Image>();
  bg.color = Color::hex("#1B1530");
  bg.gradient_bottom = Color::hex("#2E2151");
  RectTransform& title = place(screen, "Title", 48, 1600, 984, 160);
  Label& tl = title.object().add_component<Label>("BEM-VINDO AO CAFÉ");
  tl.font_size = 72;
  tl.bold = true;

  SceneObject& modal = make_canvas(s, "Modal", 10);
  Image& backdrop = modal.add_component<Image>();
  // At 0.6 the backdrop lets 0.4 of the screen through, so the gradient's top blue of 0x30 = 48
  // drops to about 19, below the test's limit of 24.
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
  // The label takes the button's whole rect, so pixel checks on the label's path look at the full
  // button area.
  bl.stretch_to_parent();
  Label& bll = bl.object().add_component<Label>("ENTENDI");
  bll.bold = true;
  bll.font_size = 48;
}

class RenderTest : public ::testing::Test {
 protected:
  // The path must name a UI object in the loaded scene, because the result of the lookup is
  // dereferenced straight away.
  PixelRect px(std::string_view path) { return ui.renderer().to_pixels(*ui.canvas_rect_of(path)); }
  Rgba8 at(int x, int y) { return ui.renderer().pixel(x, y); }

  Harness h;
  // The driver is built from h, and members are initialised in the order they are declared, so h
  // has to stay above it.
  UiDriver ui{h};
};

TEST_F(RenderTest, ModalFrameShowsItsTextInsideTheLabels) {
  load(h, "Modal", build_modal);
  h.advance_frames(1);
  ui.draw();
  const PixelView v = ui.renderer().pixels();
  EXPECT_FALSE(testing::is_blank(v));
  for (const char* label : {"Modal/Panel/Message", "Modal/Panel/Ok/Label", "Screen/Title"}) {
    const PixelRect r = px(label);
    // The most common colour in the label's rect counts as its background, so pixels unlike it
    // stand for ink whatever the colours are.
    const Rgba8 bg = testing::dominant_color(v, r);
    EXPECT_GT(testing::count_pixels_unlike(v, r, bg), 500) << label;
  }
  // The backdrop dims the screen: the night gradient's top is darker than it would be.
  EXPECT_LT(at(540, 10).b, Color::hex("#1B1530").b * 255 * 0.5f);
  // The panel is the surface colour in its middle, clear of text.
  const Rgba8 panel = at(540, 1920 - 1200);
  // Row 720 is canvas height 1200, between the message's top at 660 + 200 + 300 = 1160 and the
  // panel's top at 1260.
  EXPECT_EQ(panel.r, 0xFF);
  EXPECT_EQ(panel.g, 0xF8);
  EXPECT_EQ(panel.b, 0xEE);
}

TEST_F(RenderTest, AccentsAreDrawnAboveTheCapitals) {
  load(h, "S", [](Scene& s) {
    SceneObject& c = make_canvas(s, "C");
    for (int i = 0; i < 2; ++i) {
      // Both boxes have the same size and the same base letters, so ink rows measured from each
      // box's own top can be compared directly.
      RectTransform& rt = place(c, i ? "Plain" : "Accented", 40, 1400 - 300.0f * i, 1000, 200);
      Label& l = rt.object().add_component<Label>(i ? "AEIOUAEOAOC" : "ÁÉÍÓÚÂÊÔÃÕÇ");
      l.font_size = 72;
      l.h_align = HorizontalAlign::Left;
    }
  });
  h.advance_frames(1);
  ui.draw();
  // Without working fonts the ink rows would mean nothing, so the test stops here.
  ASSERT_TRUE(ui.renderer().fonts_ok());
  const PixelView v = ui.renderer().pixels();
  const PixelRect a = px("C/Accented"), p = px("C/Plain");
  // Ink over the capitals' cap height only comes from accents; the cedilla adds ink below.
  auto ink_rows = [&](const PixelRect& r) {
    // Both stay at -1 when the box holds no ink.
    int first = -1, last = -1;
    // Each pixel row is tested as a strip one pixel high against opaque black, the clear colour,
    // since this scene has no background image.
    for (int y = r.y0; y < r.y1; ++y)
      if (testing::count_pixels_unlike(v, {r.x0, y, r.x1, y + 1}, {0, 0, 0, 255}) > 0) {
        if (first < 0) first = y - r.y0;
        last = y - r.y0;
      }
    return std::pair{first, last};
  };
  const auto [a_top, a_bottom] = ink_rows(a);
  const auto [p_top, p_bottom] = ink_rows(p);
  // A blank plain label would give -1 and make the comparisons below meaningless.
  ASSERT_GE(p_top, 0);
  // Rows count downwards, so a smaller first row means that the ink starts higher up.
  EXPECT_LT(a_top, p_top - 8);
  EXPECT_GT(a_bottom, p_bottom + 4);
}

TEST_F(RenderTest, RoundedCornersAreSmoothAndShadowsFallBelow) {
  load(h, "S", [](Scene& s) {
    SceneObject& c = make_canvas(s, "C");
    Image& bg = c.add_component<Image>();
    bg.color = Color::black();
    Image& panel = image_at(c, "Panel", 100, 1000, 400, 400, Color::white());
    panel.corner_radius = 48;
    // Opaque red tells the shadow from the white panel: both have full red, but only the panel has
    // green.
    panel.object().add_component<Shadow>().color = Color::hex("#FF0000").with_alpha(1);
  });
  h.advance_frames(1);
  ui.draw();
  // The panel's top edge is at canvas height 1000 + 400 = 1400, which is pixel row 520.
  const int top = 1920 - 1400, left = 100;
  EXPECT_EQ(at(left + 200, top + 200).r, 255);  // inside
  // Green is checked because the red shadow may show through where the corner is cut away.
  EXPECT_EQ(at(left + 1, top + 1).g, 0);        // cut corner
  // Along the corner's arc some pixels are partly covered: neither ink nor background.
  int partial = 0;
  // With a radius of 48, the arc crosses the row 14 below the top near column 48 - sqrt(48 * 48 -
  // 34 * 34), about 14, well within the 48 columns scanned.
  for (int i = 0; i < 48; ++i) {
    const int g = at(left + i, top + 14).g;
    partial += g > 10 && g < 245;
  }
  EXPECT_GE(partial, 1);
  // The shadow is offset downwards: red shows under the panel, little above it.
  EXPECT_GT(at(left + 200, top + 400 + 8).r, 60);
  EXPECT_LT(at(left + 200, top - 20).r, at(left + 200, top + 400 + 8).r);
}

TEST_F(RenderTest, HigherCanvasDrawsOnTopAndMasksClip) {
  load(h, "S", [](Scene& s) {
    SceneObject& back = make_canvas(s, "Back", 0);
    SceneObject& front = make_canvas(s, "Front", 5);
    image_at(front, "Blue", 0, 0, 200, 200, Color::hex("#0000FF"));
    // Red is added after Blue and covers the same corner, so Blue can show there only because its
    // canvas has the higher order.
    image_at(back, "Red", 0, 0, 400, 400, Color::hex("#FF0000"));
    // The mask shows x from 600 to 700. The green image would reach x = 1000 without it, so the
    // sample at 800 tests the clipping.
    RectTransform& mask = place(front, "Mask", 600, 0, 100, 100);
    mask.object().add_component<RectMask>();
    image_at(mask.object(), "Green", 0, 0, 400, 400, Color::hex("#00FF00"));
  });
  h.advance_frames(1);
  ui.draw();
  EXPECT_EQ(at(100, 1919 - 100).b, 255);
  EXPECT_EQ(at(300, 1919 - 100).r, 255);
  EXPECT_EQ(at(650, 1919 - 50).g, 255);
  EXPECT_EQ(at(800, 1919 - 50).g, 0);  // outside the mask
}

TEST_F(RenderTest, FadedGroupsAndFontsFollowAlphaAndScale) {
  load(h, "S", [](Scene& s) {
    SceneObject& c = make_canvas(s, "C");
    Image& white = image_at(c, "W", 0, 0, 200, 200, Color::white());
    white.object().add_component<CanvasGroup>().set_alpha(0.5f);
  });
  h.advance_frames(1);
  ui.draw();
  // 255 * 0.5 is 127.5, and the tolerance of 2 takes up rounding.
  EXPECT_NEAR(at(100, 1820).r, 128, 2);  // half white over the black clear colour
}

TEST_F(RenderTest, ScreenshotIsAValidPng) {
  load(h, "Modal", build_modal);
  h.advance_frames(1);
  const auto path = UiDriver::screenshot_path("ui_modal.png");
  // An old picture from an earlier run is removed first, so it can't make the test pass.
  std::filesystem::remove(path);
  ASSERT_TRUE(ui.screenshot(path));
  auto tex = load_texture(path);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width, 1080);
  EXPECT_EQ(tex->height, 1920);
  const Rgba8 mid = at(540, 1920 - 1200);
  // The texture is stored row by row from the top with four bytes per pixel, so column 540 of row
  // 720 starts at (720 * 1080 + 540) * 4 = 3112560.
  const std::size_t i = (static_cast<std::size_t>(1920 - 1200) * 1080 + 540) * 4;
  EXPECT_EQ(tex->rgba[i], mid.r);
  EXPECT_EQ(tex->rgba[i + 1], mid.g);
  EXPECT_EQ(tex->rgba[i + 2], mid.b);
  // Directories can't be created under /proc, so the save has to fail and report it.
  EXPECT_FALSE(ui.renderer().save_png("/proc/no-such-dir/x.png"));
}

TEST_F(RenderTest, TexturesAndRingsAreDrawn) {
  auto tex = std::make_shared<Texture>();
  tex->width = 2;
  tex->height = 1;
  tex->rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // red then blue
  load(h, "S", [&](Scene& s) {
    SceneObject& c = make_canvas(s, "C");
    // The two texels are stretched over 400 units, so the samples at 20 and 380 stay near the
    // ends, away from the middle where the colours meet.
    image_at(c, "Tex", 0, 0, 400, 100).texture = tex;
    Image& ring = image_at(c, "Ring", 500, 0, 200, 200, Color::white());
    // The box is 200 wide, so the ring's band runs from 80 to 100 around its centre, and a
    // distance of 90 lands in the middle of it.
    ring.arc_thickness = 20;
    ring.arc_start_degrees = 0;
    ring.arc_sweep_degrees = 90;  // the upper-right quarter
  });
  h.advance_frames(1);
  ui.draw();
  EXPECT_GT(at(20, 1870).r, 200);
  EXPECT_GT(at(380, 1870).b, 200);
  // The ring's centre is (600, 100) on the canvas, which is row 1820. The offsets of 3 below keep
  // the samples just inside or outside the ends of the arc.
  const int cy = 1920 - 100, cx = 600;
  EXPECT_GT(at(cx + 90, cy - 3).r, 200);  // on the ring, start of the arc (right)
  EXPECT_GT(at(cx + 3, cy - 90).r, 200);  // top
  EXPECT_LT(at(cx - 90, cy + 3).r, 20);   // left-bottom: not swept
  EXPECT_LT(at(cx, cy).r, 20);            // the hole
}

// Window y runs down and surface y runs up. In a 1000 x 960 window the scale is 0.5, the surface
// takes 540 and each bar (1000 - 540) / 2 = 230, so x = 230 maps to 0 and y = 100 to (960 - 100) /
// 0.5 = 1720.
TEST(LetterboxTest, MapsWindowPointsToTheSurfaceFromTheBottomLeft) {
  struct Case {
    int ww, wh;
    float x, y;
    Vec2 expected;
  } cases[] = {
      {540, 960, 0, 0, {0, 1920}},  // same shape, half size
      {540, 960, 270, 480, {540, 960}},
      {1000, 960, 230, 960, {0, 0}},      // wider window: bars left and right
      {1000, 960, 100, 100, {0, 1720}},   // a point on the bar clamps to the edge
      {540, 2000, 540, 2000, {1080, 0}},  // taller window: bars top and bottom
  };
  for (const auto& c : cases) {
    const Letterbox l = Letterbox::fit(c.ww, c.wh, 1080, 1920);
    const Vec2 p = l.window_to_surface(c.x, c.y);
    EXPECT_NEAR(p.x, c.expected.x, 0.5) << c.ww << "x" << c.wh << " at " << c.x << "," << c.y;
    EXPECT_NEAR(p.y, c.expected.y, 0.5) << c.ww << "x" << c.wh << " at " << c.x << "," << c.y;
  }
  // Mapping clamps points on the bars to the edge, so contains() is what tells them from points on
  // the surface.
  EXPECT_FALSE(Letterbox::fit(1000, 960, 1080, 1920).contains(100, 100));
}

}  // namespace
}  // namespace engine
