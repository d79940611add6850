/*
 * Compares Painter's output, pixel by pixel, with the same frame reached another way. The frame
 * comparisons start two surfaces from identical patterned bytes, draw one through the path being
 * checked and the other in full or by per-pixel arithmetic, then hand both to difference().
 * Skipped hidden pixels and the outline must match exactly, while dimming and picture blits may be
 * two levels off because the two sides round at different points. draw_everything() supplies the
 * scene for the hidden-pixel and dimming tests. The other tests look at the visible spans of a
 * resampled picture and at nearest-pixel sampling of a stretched one.
 */
#include "engine/render/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/image_difference.h"
#include "engine/render/round_rect_raster.h"
#include "engine/render/span_blend.h"

namespace engine {
namespace {

constexpr int kW = 200, kH = 160;

// A surface with stale content: what a skipped pixel would still show.
struct Surface {
  std::vector<std::uint8_t> px;
  Surface() : px(static_cast<std::size_t>(kW) * kH * 4) {
    // The pattern depends only on the byte index, so two new surfaces are equal and a difference
    // can come only from drawing. The row term varies the rows: row 1 starts at byte 800, giving
    // (5600 + 3) % 256 = 227, where row 0 starts with 0.
    for (std::size_t i = 0; i < px.size(); ++i)
      px[i] = static_cast<std::uint8_t>((i * 7 + (i / (kW * 4)) * 3) % 256);
  }
  // The view points into px, so the surface must outlive a Painter that draws through it.
  PixelView view() { return {px.data(), kW, kH, kW * 4}; }
  const std::uint8_t* at(int x, int y) const { return px.data() + (y * kW + x) * 4; }
};

ImageDifference difference(const Surface& a, const Surface& b) {
  return ImageDifference::between(a.px.data(), kW * 4, b.px.data(), kW * 4, kW, kH);
}

// A straight-alpha picture with clear margins around a soft-edged, two-colour disc.
ScaledTexture disc_picture(int w, int h) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = x + 0.5f - w * 0.5f, dy = y + 0.5f - h * 0.5f;
      // Signed distance to the disc's edge, negative inside. An 80 x 70 picture gets a radius of
      // 70 * 0.35 = 24.5, which leaves clear pixels on all four sides.
      const float d = std::sqrt(dx * dx + dy * dy) - std::min(w, h) * 0.35f;
      std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      p[0] = x < w / 2 ? 230 : 40;
      p[1] = 120;
      p[2] = static_cast<std::uint8_t>(y * 255 / h);
      // Alpha ramps over three pixels, from 1 at d = -1.5 to 0 at d = 1.5; exactly on the edge it
      // is 0.5 * 255 + 0.5 = 128.
      p[3] = static_cast<std::uint8_t>(std::clamp(0.5f - d / 3, 0.0f, 1.0f) * 255 + 0.5f);
    }
  return ScaledTexture::resample(rgba.data(), w, h, w, h);
}

CoverageMask stripes_mask() {
  CoverageMask m;
  m.width = 90;
  m.height = 20;
  m.alpha.resize(90 * 20);
  // Stripes six columns wide alternate between clear and filled, beginning and ending clear.
  // Filled values wrap in the cast, so faint and strong coverage mix: i = 6 gives 78, i = 20 gives
  // 260 - 256 = 4.
  for (int i = 0; i < 90 * 20; ++i)
    m.alpha[i] = (i % 90) / 6 % 2 ? static_cast<std::uint8_t>(i * 13) : 0;
  return m;
}

// Everything the renderer draws, as one sequence of painter calls.
void draw_everything(Painter& p, const ScaledTexture& picture, const CoverageMask& mask) {
  // Opaque and as large as the surface, so in a full drawing it replaces the stale bytes before
  // anything blends with them.
  p.fill_gradient(0, 0, kW, kH, 0, {27, 21, 48, 255}, {46, 33, 81, 255}, 1);
  p.fill_round_rect(10, 20, 190, 60, 12, 1, {224, 122, 63, 255}, 1);
  p.outline_round_rect(12.5f, 70.25f, 150, 110, 16, 3, {255, 255, 255, 200}, 1);
  p.blit_mask(20, 90, mask, {255, 248, 238, 255}, 0.9f);
  p.blit_mask_scaled(30.5f, 40.2f, 160.7f, 58.1f, mask, {20, 20, 20, 255}, 1);
  p.blit_image(60, 10, picture, {255, 255, 255, 255}, 1, 0);
  // Hangs over two edges: 80 x 70 at (-20, 95) reaches from x = -20 to 60 and down to y = 165,
  // past the surface's 160 rows.
  p.blit_image(-20, 95, picture, {224, 122, 63, 255}, 0.7f, 14);
  p.fill_arc(150, 120, 30, 8, 90, 270, {90, 200, 120, 255}, 1);
  p.fill_rect({0, 0, kW, kH}, {0, 0, 0, 255}, 0.35f);
  p.fill_round_rect(30, 30, 170, 140, 24, 24, {0, 0, 0, 90}, 1);  // a blurred shadow
}

// One opaque shape and the clip it is drawn under. The clip limits both the fill and the pixels
// that may be skipped beneath it.
struct Occluder {
  const char* name;
  float x0, y0, x1, y1, radius;
  PixelRect clip;
};

class HiddenPixelsTest : public ::testing::TestWithParam<Occluder> {};

// Skipping what an opaque fill will cover must leave exactly the frame drawn in full, stale
// pixels under the fill included.
TEST_P(HiddenPixelsTest, SkippingCoveredPixelsLeavesTheSameFrame) {
  const Occluder& o = GetParam();
  const ScaledTexture picture = disc_picture(80, 70);
  const CoverageMask mask = stripes_mask();
  auto occluder = [&](Painter& p) {
    // Only the occluder is clipped; the scene under it is drawn before this with the painter's
    // clip untouched.
    p.set_clip(o.clip);
    p.fill_round_rect(o.x0, o.y0, o.x1, o.y1, o.radius, 1, {255, 248, 238, 255}, 1);
    p.reset_clip();
  };
  Surface full, skipped;
  Painter a(full.view());
  draw_everything(a, picture, mask);
  occluder(a);

  // Only fully covered pixels may be skipped. A pixel on an anti-aliased edge still mixes in what
  // lies beneath, so it has to be drawn. Pixels outside the clip stay visible and are left out for
  // the same reason.
  RowSpans hidden;
  RoundRectRaster(o.x0, o.y0, o.x1, o.y1, o.radius, 1)
      .full_coverage(o.clip.intersect({0, 0, kW, kH}), hidden);
  // With no hidden rows both surfaces would be drawn alike and the comparison would prove nothing.
  ASSERT_FALSE(hidden.rows.empty());
  Painter b(skipped.view());
  // The painter is given a pointer, so hidden must stay alive and unchanged until it is cleared
  // below.
  b.set_hidden(&hidden);
  draw_everything(b, picture, mask);
  // Cleared before the occluder is drawn, since the fill would otherwise be skipped on the very
  // pixels it has to cover, leaving stale bytes there.
  b.set_hidden(nullptr);
  occluder(b);

  const ImageDifference d = difference(full, skipped);
  EXPECT_EQ(d.pixels_differing, 0u) << "first at " << d.worst_x << ", " << d.worst_y;
}

// The shapes vary what full_coverage() has to work out: fractional edges, no corner radius, a
// radius of 40 on a box only 40 high, a clip that cuts the shape, and a box reaching 5 pixels past
// every side of the surface.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HiddenPixelsTest,
    ::testing::Values(Occluder{"Panel", 20, 30, 180, 150, 24, {0, 0, kW, kH}},
                      Occluder{
                          "FractionalEdges", 20.3f, 30.7f, 179.6f, 149.2f, 10.5f, {0, 0, kW, kH}},
                      Occluder{"SquareCorners", 15, 15, 120, 90, 0, {0, 0, kW, kH}},
                      Occluder{"Pill", 10, 60, 190, 100, 40, {0, 0, kW, kH}},
                      Occluder{"ClippedByAMask", 20, 30, 180, 150, 24, {40, 0, 150, 100}},
                      Occluder{"WholeSurface", -5, -5, kW + 5, kH + 5, 0, {0, 0, kW, kH}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Backdrop {
  const char* name;
  Rgba8 color;
  float alpha;
};

// A backdrop drawn into the colours under it must give the frame that blending it over them
// gives, to within the rounding of two blends.
TEST(DimmingTest, DrawingUnderABackdropMatchesBlendingItOver) {
  const ScaledTexture picture = disc_picture(80, 70);
  const CoverageMask mask = stripes_mask();
  // Each stack is listed from the bottom backdrop to the top one, the order in which fill_rect()
  // lays them down.
  const std::vector<std::vector<Backdrop>> stacks = {
      {{"Black60", {0, 0, 0, 153}, 1}},
      {{"FadingIn", {0, 0, 0, 153}, 0.3f}},
      {{"WhiteVeil", {255, 255, 255, 255}, 0.5f}},
      {{"Under", {30, 60, 200, 255}, 0.5f}, {"Over", {40, 10, 80, 200}, 0.8f}},
  };
  for (const auto& stack : stacks) {
    Surface blended, dimmed;
    Painter a(blended.view());
    draw_everything(a, picture, mask);
    for (const Backdrop& b : stack) a.fill_rect({0, 0, kW, kH}, b.color, b.alpha);

    // As the frame plan builds it: from the topmost backdrop down.
    Dimming dimming;
    // Walks the stack backwards, because each beneath() call adds the next lower backdrop. The
    // weight joins the colour's own alpha and the fade, rounded to 0..255: 153 * 0.3 + 0.5 = 46.4
    // becomes 46.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      dimming = dimming.beneath(it->color, static_cast<unsigned>(it->color.a * it->alpha + 0.5f));
    Painter b(dimmed.view());
    b.set_dimming(dimming);
    draw_everything(b, picture, mask);

    const ImageDifference d = difference(blended, dimmed);
    EXPECT_LE(d.max_level, 2) << stack.front().name << " at " << d.worst_x << ", " << d.worst_y;
  }
}

// The outline's inside is skipped by rows; every pixel must still get outer minus inner.
TEST(OutlineTest, MatchesOuterMinusInnerCoverageAtEveryPixel) {
  struct Case {
    float x0, y0, x1, y1, radius, width;
  };
  const Case cases[] = {{12.5f, 10.25f, 150, 90, 16, 3},
                        {20, 20, 180, 140, 4, 10},   // wider than the corner
                        {40, 40, 60, 120, 10, 12}};  // too narrow to have an inside
  const Rgba8 c{255, 255, 255, 255};
  for (const Case& k : cases) {
    Surface drawn, expected;
    Painter(drawn.view()).outline_round_rect(k.x0, k.y0, k.x1, k.y1, k.radius, k.width, c, 0.8f);
    const RoundRectRaster outer(k.x0, k.y0, k.x1, k.y1, k.radius, 1);
    // The inner radius shrinks by the width but stops at 0: 16 - 3 = 13 in the first case, while 4
    // - 10 gives square inner corners in the second.
    const RoundRectRaster inner(k.x0 + k.width, k.y0 + k.width, k.x1 - k.width, k.y1 - k.width,
                                std::max(0.0f, k.radius - k.width), 1);
    // In the third case the box is 20 wide and needs more than 24, so the inner box is inside out
    // (52 to 48) and its coverage must not be asked for.
    const bool has_inner = k.x1 - k.x0 > 2 * k.width && k.y1 - k.y0 > 2 * k.width;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float xc = x + 0.5f, yc = y + 0.5f;
        const int o = outer.coverage(xc, yc), in = has_inner ? inner.coverage(xc, yc) : 0;
        // Clamped before the cast, since a difference of -1 would wrap to 255 and paint a solid
        // pixel.
        const std::uint8_t cov = static_cast<std::uint8_t>(std::max(0, o - in));
        // The weight 204 is 0.8 * 255, the alpha given to outline_round_rect() above.
        span_blend::coverage(expected.px.data() + (y * kW + x) * 4, 1, c, 204, &cov);
      }
    const ImageDifference d = difference(drawn, expected);
    EXPECT_EQ(d.pixels_differing, 0u)
        << "width " << k.width << " first at " << d.worst_x << ", " << d.worst_y;
  }
}

TEST(PictureTest, ClearMarginsAreLeftOutOfEachRow) {
  const ScaledTexture picture = disc_picture(80, 70);
  ASSERT_EQ(picture.visible.rows.size(), 70u);
  for (int y = 0; y < 70; ++y) {
    // The span is half-open: x0 is its first pixel and x1 the one after its last.
    const RowSpans::Span s = picture.visible.at(y);
    for (int x = 0; x < 80; ++x) {
      const bool clear = picture.rgba[(y * 80 + x) * 4 + 3] == 0;
      if (x < s.x0 || x >= s.x1) {
        ASSERT_TRUE(clear) << x << ", " << y;
      }
    }
    // Both end pixels must show something, so a span that is merely wide enough fails too. An
    // empty span has no end pixels to read.
    if (!s.empty()) {
      EXPECT_NE(picture.rgba[(y * 80 + s.x0) * 4 + 3], 0);
      EXPECT_NE(picture.rgba[(y * 80 + s.x1 - 1) * 4 + 3], 0);
    }
  }
  EXPECT_TRUE(picture.visible.at(0).empty());  // the disc does not reach the top row
}

// Tinted, faded, clipped, partly off the surface and with rounded corners, a picture blends as
// its straight colours would.
TEST(PictureTest, BlendsAsItsStraightColoursWould) {
  std::vector<std::uint8_t> straight(64 * 48 * 4);
  for (std::size_t i = 0; i < straight.size(); ++i)
    straight[i] = static_cast<std::uint8_t>((i * 53 + i / 256) % 256);
  const ScaledTexture picture = ScaledTexture::resample(straight.data(), 64, 48, 64, 48);
  struct Case {
    int x, y;
    Rgba8 tint;
    float alpha, radius;
    PixelRect clip;
  };
  const Case cases[] = {{20, 30, {255, 255, 255, 255}, 1, 0, {0, 0, kW, kH}},
                        {-10, 120, {224, 122, 63, 255}, 0.6f, 0, {0, 0, kW, kH}},
                        {50, 40, {255, 255, 255, 128}, 1, 16, {60, 0, 100, kH}}};
  for (const Case& k : cases) {
    Surface drawn, expected;
    Painter p(drawn.view());
    p.set_clip(k.clip);
    p.blit_image(k.x, k.y, picture, k.tint, k.alpha, k.radius);
    const RoundRectRaster shape(k.x, k.y, k.x + 64, k.y + 48, k.radius, 1);
    const std::uint8_t tint[3] = {k.tint.r, k.tint.g, k.tint.b};
    // The bounds apply the clip in x and the surface in y; each case's clip spans the full height.
    // The third case visits x from 60 to 99 although the picture covers 50 to 113.
    for (int y = std::max(0, k.y); y < std::min(kH, k.y + 48); ++y)
      for (int x = std::max(k.clip.x0, k.x); x < std::min(k.clip.x1, k.x + 64); ++x) {
        const std::uint8_t* s = straight.data() + ((y - k.y) * 64 + (x - k.x)) * 4;
        const double cov = k.radius > 0 ? shape.coverage(x + 0.5f, y + 0.5f) / 255.0 : 1.0;
        // Picture alpha, fade, tint alpha and corner coverage multiply into one weight. In the
        // third case a solid pixel away from the corners gets 128 / 255, about 0.5.
        const double w = s[3] / 255.0 * k.alpha * k.tint.a / 255.0 * cov;
        std::uint8_t* d = expected.px.data() + (y * kW + x) * 4;
        for (int c = 0; c < 4; ++c) {
          // The alpha channel blends towards 255, so an opaque destination stays opaque whatever
          // the weight.
          const double src = c == 3 ? 255.0 : s[c] * tint[c] / 255.0;
          d[c] = static_cast<std::uint8_t>(std::lround(d[c] * (1 - w) + src * w));
        }
      }
    const ImageDifference d = difference(drawn, expected);
    EXPECT_LE(d.max_level, 2) << "at " << k.x << ", " << k.y << ": first at " << d.worst_x << ", "
                              << d.worst_y;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A camera picture stretched over a box that runs past the surface: every pixel shows the
// source pixel under its centre, opaque, and nothing outside the box or the surface is touched.
TEST(PictureTest, StreamedPictureTakesTheNearestSourcePixelInsideItsBox) {
  constexpr int kSw = 4, kSh = 3;
  std::vector<std::uint8_t> rgba(kSw * kSh * 4);
  // Twelve pixels in steps of 20 reach at most 220, so each source pixel has its own red and green
  // and a wrong pick shows.
  for (int i = 0; i < kSw * kSh; ++i) {
    rgba[i * 4] = static_cast<std::uint8_t>(i * 20);
    rgba[i * 4 + 1] = static_cast<std::uint8_t>(255 - i * 20);
    rgba[i * 4 + 2] = 7;
    rgba[i * 4 + 3] = 0;  // ignored: the picture is taken as opaque
  }
  Surface drawn;
  const Surface before = drawn;
  Painter p(drawn.view());
  const float x0 = -40, y0 = 10, x1 = 360, y1 = 130;  // 100 x 40 per source pixel
  p.blit_picture_nearest(x0, y0, x1, y1, rgba.data(), kSw, kSh, Rgba8{255, 255, 255, 255}, 1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint8_t* got = drawn.at(x, y);
      // The box runs from x = -40 to 360 and so spans every column; only rows can lie outside it.
      if (y < 10 || y >= 130) {
        ASSERT_EQ(got[0], before.at(x, y)[0]) << x << ", " << y;
        continue;
      }
      // Samples at the pixel's centre: x = 59 gives 99.5 / 100, source column 0, and x = 60 gives
      // 100.5 / 100, column 1. The last column, 199, gives 239.5 / 100, so column 3 stays off the
      // surface.
      const int sx = static_cast<int>((x + 0.5f - x0) / 100.0f);
      const int sy = static_cast<int>((y + 0.5f - y0) / 40.0f);
      const std::uint8_t* want = rgba.data() + (sy * kSw + sx) * 4;
      ASSERT_EQ(got[0], want[0]) << x << ", " << y;
      ASSERT_EQ(got[1], want[1]) << x << ", " << y;
      ASSERT_EQ(got[2], want[2]) << x << ", " << y;
    }
}

}  // namespace
}  // namespace engine
