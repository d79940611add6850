// What the renderer leaves unmade for draws that cannot show: pictures are decoded on the first
// frame where some of them is seen, and a frame under an opaque fade overlay still comes out
// exactly as the overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log/log_capture.h"
#include "engine/media/texture_handle.h"
#include "engine/render/image_difference.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/frame_checks.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

using namespace ui_test;

constexpr Rgba8 kBlack{0, 0, 0, 255};

std::shared_ptr<Texture> orange_picture() {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 32;
  t->rgba.resize(32 * 32 * 4);
  for (std::size_t i = 0; i < t->rgba.size(); i += 4) {
    t->rgba[i] = 224;
    t->rgba[i + 1] = static_cast<std::uint8_t>(i / 64);
    t->rgba[i + 2] = 63;
    t->rgba[i + 3] = 255;
  }
  return t;
}

// A picture that counts how often it is decoded.
struct CountedPicture {
  int decodes = 0;
  std::shared_ptr<Texture> result = orange_picture();

  TextureHandle handle() {
    return TextureHandle::deferred([this]() -> std::shared_ptr<const Texture> {
      ++decodes;
      return result;
    });
  }
};

class LazyDrawingTest : public ::testing::Test {
 protected:
  static RendererOptions in_full() {
    RendererOptions o;
    o.shortcuts = false;
    return o;
  }

  Rgba8 at(int x, int y) const { return fast.pixel(x, y); }

  testing::Harness h;
  UiRenderer fast;
  CountedPicture logo;
};

// The splash's first frames: a picture and text under the fade overlay, which covers the
// canvas exactly (not a pixel beyond it) and fades in.
TEST_F(LazyDrawingTest, PictureUnderTheFadeOverlayIsDecodedOnTheFrameItFirstShows) {
  CanvasGroup* fade = nullptr;
  load(h, "Splash", [&](Scene& s) {
    SceneObject& screen = make_canvas(s, "Screen", 0);
    Image& bg = screen.add_component<Image>();
    bg.color = Color::hex("#1B1530");
    bg.gradient_bottom = Color::hex("#2E2151");
    Image& picture = image_at(screen, "Logo", 340, 1000, 400, 400);
    picture.texture = logo.handle();
    picture.preserve_aspect = true;
    // Text reaching the surface's edge rows, which the overlay paints too.
    place(screen, "Edge", 0, 0, 1080, 60).object().add_component<Label>("ROTA DO CAFÉ");
    SceneObject& overlay = make_canvas(s, "Overlay", 100);
    fade = &overlay.add_component<CanvasGroup>();
    overlay.add_component<Image>().color = Color::black();
  });
  h.advance_frames(1);
  fast.draw_frame();
  EXPECT_EQ(logo.decodes, 0);
  EXPECT_EQ(testing::count_pixels_unlike(fast.pixels(), {0, 0, 1080, 1920}, kBlack, 0), 0);

  fade->set_alpha(0.5f);
  h.advance_frames(1);
  fast.draw_frame();
  EXPECT_EQ(logo.decodes, 1);
  EXPECT_GT(at(540, 1920 - 1200).r, at(540, 200).r + 40) << "the picture shows through";
  UiRenderer full(in_full());
  full.draw_frame();
  const PixelView a = fast.pixels(), b = full.pixels();
  const ImageDifference d =
      ImageDifference::between(a.data, a.pitch, b.data, b.pitch, a.width, a.height);
  EXPECT_LE(d.max_level, 2) << "first at " << d.worst_x << ", " << d.worst_y;

  fast.draw_frame();
  EXPECT_EQ(logo.decodes, 1) << "both renderers and later frames share one decode";
}

TEST_F(LazyDrawingTest, PictureIsDecodedOnlyWhenSomeOfItCanShow) {
  struct Case {
    const char* name;
    float x, y;        // the picture's 200 x 200 box
    bool under_panel;  // an opaque panel at (300, 800) 400 x 400 over it
    bool masked_away;  // inside a mask that lies elsewhere
    float group_alpha;
    bool decoded;
  } cases[] = {
      {"in the open", 400, 900, false, false, 1, true},
      {"under an opaque panel", 400, 900, true, false, 1, false},
      {"peeking out from under the panel", 600, 900, true, false, 1, true},
      {"off the surface", 1200, 900, false, false, 1, false},
      {"clipped away by a mask", 400, 900, false, true, 1, false},
      {"in a transparent group", 400, 900, false, false, 0, false},
  };
  for (const Case& c : cases) {
    CountedPicture picture;
    load(h, c.name, [&](Scene& s) {
      SceneObject& screen = make_canvas(s, "Screen", 0);
      SceneObject* parent = &screen;
      if (c.masked_away) {
        RectTransform& mask = place(screen, "Mask", 0, 0, 1080, 300);
        mask.object().add_component<RectMask>();
        parent = &mask.object();
      }
      RectTransform& rt = place(*parent, "Picture", c.x, c.y, 200, 200);
      rt.object().add_component<Image>().texture = picture.handle();
      if (c.group_alpha < 1) rt.object().add_component<CanvasGroup>().set_alpha(c.group_alpha);
      if (c.under_panel) image_at(screen, "Panel", 300, 800, 400, 400, Color::hex("#FFF8EE"));
    });
    h.advance_frames(1);
    fast.draw_frame();
    EXPECT_EQ(picture.decodes, c.decoded ? 1 : 0) << c.name;
  }
}

TEST_F(LazyDrawingTest, PictureThatCannotBeDecodedLeavesItsFillOutButKeepsItsOutline) {
  logo.result = nullptr;
  load(h, "S", [&](Scene& s) {
    SceneObject& screen = make_canvas(s, "Screen", 0);
    screen.add_component<Image>().color = Color::hex("#1B1530");
    Image& broken = image_at(screen, "Broken", 340, 1000, 400, 400);
    broken.texture = logo.handle();
    broken.outline_width = 8;
    broken.outline_color = Color::hex("#E07A3F");
  });
  for (int frame = 0; frame < 3; ++frame) {
    h.advance_frames(1);
    fast.draw_frame();
  }
  EXPECT_EQ(logo.decodes, 1);
  const Rgba8 middle = at(540, 1920 - 1200), edge = at(344, 1920 - 1200);
  EXPECT_EQ(middle.r, 0x1B) << "no white box where the picture should be";
  EXPECT_EQ(middle.b, 0x30);
  EXPECT_EQ(edge.r, 0xE0);
}

TEST(RendererSurfaceTest, SurfaceReadBeforeAnyFrameIsTheClearColour) {
  RendererOptions options;
  options.width = 64;
  options.height = 32;
  options.clear_color = Color::hex("#FF0000");
  UiRenderer renderer(options);
  const Rgba8 red{255, 0, 0, 255};
  EXPECT_EQ(testing::count_pixels_unlike(renderer.pixels(), {0, 0, 64, 32}, red, 0), 0);
  renderer.resize(20, 10);
  EXPECT_EQ(renderer.pixel(19, 9).r, 255);
  EXPECT_EQ(renderer.pixel(19, 9).a, 255);
  EXPECT_EQ(renderer.pixel(0, 0).g, 0);
}

// Fonts are opened by the first text drawn, but a missing file is still told at start-up.
TEST(RendererSurfaceTest, MissingFontFileIsReportedWhenTheRendererStarts) {
  log::LogCapture log;
  RendererOptions options;
  options.bold_font = "/no/such/font-Bold.ttf";
  UiRenderer renderer(options);
  EXPECT_TRUE(log.contains("/no/such/font-Bold.ttf is missing"));
  EXPECT_FALSE(renderer.fonts_ok());
  EXPECT_GT(renderer.fonts().width("ROTA", 40, true), 0) << "approximate metrics instead";
}

}  // namespace
}  // namespace engine
