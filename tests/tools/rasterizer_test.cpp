/*
 * Tests the drawing core with shapes whose result can be worked out by hand. Most cases rasterize
 * a path into a coverage mask and compare its sum with the exact area, which shows up errors in
 * winding, clipping and edges without a reference picture. The mask tests use the same sum for
 * growth and blur, and the painter test reads single pixels after blending, erasing and clipping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>

#include "tools/asset_gen/image.h"
#include "tools/asset_gen/mask.h"
#include "tools/asset_gen/painter.h"
#include "tools/asset_gen/rasterizer.h"

namespace asset_gen {
namespace {

// A fully covered pixel counts as 1 and a half-covered one as 0.5, so the sum is the area in
// square pixels.
float total(const Mask& m) {
  return std::accumulate(m.a.begin(), m.a.end(), 0.0f);
}

struct AreaCase {
  std::string name;
  std::function<Path()> shape;
  float expected_area;
  float tolerance;  // relative
};

// Anti-aliased coverage must add up to the exact area of the shape, whatever its position in
// the pixel grid, with holes, with overlaps and where it leaves the surface.
TEST(AssetGenRasterizer, CoverageAddsUpToTheShapesArea) {
  // Expected areas count only what lies on the 200 x 200 surface. The rectangle from (-50, -20)
  // sized 80 x 60 keeps 30 x 40, and the one from (180, 170) keeps 20 x 30. Curved shapes get a
  // looser tolerance than straight ones.
  const AreaCase cases[] = {
      {"rectangle on fractional pixels",
       [] { return Path().add_rect(10.25f, 20.5f, 30.5f, 12.75f); }, 30.5f * 12.75f, 1e-4f},
      {"circle",
       [] {
         return Path().add_circle({100, 100}, 50);
       },
       kPi * 2500, 2e-3f},
      {"ring (reversed hole)",
       [] {
         // The hole runs the opposite way, so its winding cancels the outer circle's and leaves
         // the ring empty inside.
         Path outer;
         outer.add_circle({100, 100}, 60);
         Path hole;
         hole.add_circle({100, 100}, 30);
         return outer.add_path(hole.reversed());
       },
       kPi * (3600 - 900), 3e-3f},
      {"overlapping squares count once",
       [] { return Path().add_rect(10, 10, 40, 40).add_rect(30, 30, 40, 40); }, 2 * 1600 - 400,
       1e-4f},
      {"left and top of the surface are cut off", [] { return Path().add_rect(-50, -20, 80, 60); },
       30 * 40, 1e-4f},
      {"right and bottom of the surface are cut off",
       [] { return Path().add_rect(180, 170, 50, 60); }, 20 * 30, 1e-4f},
      {"edge ending exactly on the surface side",
       [] {
         // The slanted side crosses x = 0 two thirds of the way down, at y = 36.67, so the visible
         // part is 40 x 26.67 / 2 = 533.3.
         return Path().add_polygon({{0, 10}, {40, 10}, {-20, 50}});
       },
       1600.0f / 3.0f, 1e-3f},
      {"thin diagonal sliver",
       [] {
         return Path().add_polygon({{20, 20}, {180, 150}, {181, 150}});
       },
       0.5f * 1 * 130, 0.05f},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Mask m = rasterize(c.shape(), Affine{}, 200, 200);
    EXPECT_NEAR(total(m), c.expected_area, c.expected_area * c.tolerance);
    for (float v : m.a) ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
  }
}

TEST(AssetGenRasterizer, FollowsTheTransformAndIgnoresWhatIsOffTheSurface) {
  const Path unit = Path().add_rect(0, 0, 10, 10);
  // The scale comes first: the 10-pixel square becomes 30 x 30, area 900, and the shift by 5 is
  // not scaled.
  const Mask scaled = rasterize(unit, Affine::scale(3).then(Affine::translate(5, 5)), 100, 100);
  EXPECT_NEAR(total(scaled), 900, 0.01f);
  EXPECT_TRUE(rasterize(unit, Affine::translate(500, 500), 100, 100).empty());
  EXPECT_TRUE(rasterize(Path(), Affine{}, 100, 100).empty());
  // A degenerate transform (everything on one line) gives nothing rather than garbage.
  EXPECT_NEAR(total(rasterize(unit, Affine::scale(0, 1), 100, 100)), 0, 1e-3f);
}

TEST(AssetGenMask, DilationGrowsByTheRadiusAndBlurKeepsTheMass) {
  Mask dot(0, 0, 101, 101);
  dot.at(50, 50) = 1.0f;
  const Mask grown = dilated(dot, 20);
  // The dot is itself a pixel wide, so growing it by 20 gives a disc of radius about 20.5 and area
  // 1320.
  EXPECT_NEAR(total(grown), kPi * 20.5f * 20.5f, kPi * 20.5f * 20.5f * 0.03f);
  EXPECT_EQ(grown.x, -22);  // padded so that the growth has room
  Mask square(0, 0, 120, 120);
  for (int y = 40; y < 80; ++y)
    for (int x = 40; x < 80; ++x) square.at(x, y) = 1.0f;
  const float before = total(square);
  blur(square, 8);
  EXPECT_NEAR(total(square), before, before * 1e-3f);
  EXPECT_LT(square.at(60, 60), 1.0f + 1e-5f);
  // Four pixels left of the square, whose first column is 40.
  EXPECT_GT(square.at(36, 60), 0.0f);  // spread beyond the edge
}

TEST(AssetGenPainter, ComposesOverAndErasesAndClips) {
  Image img(20, 20);
  Painter p(img);
  p.fill(Path().add_rect(0, 0, 20, 20), Rgba{1, 0, 0, 1});
  // Half-transparent blue over opaque red leaves half of each colour and full opacity.
  p.fill(Path().add_rect(0, 0, 10, 20), Rgba{0, 0, 1, 0.5f});
  const float* blended = img.pixel(5, 5);
  EXPECT_NEAR(blended[0], 0.5f, 1e-5f);
  EXPECT_NEAR(blended[2], 0.5f, 1e-5f);
  EXPECT_NEAR(blended[3], 1.0f, 1e-5f);
  p.save();
  // The save and restore around this keep Erase from applying to later fills.
  p.set_blend(Blend::Erase);
  p.fill(Path().add_rect(15, 0, 5, 20), Rgba{1, 1, 1, 1});
  p.restore();
  EXPECT_NEAR(img.pixel(17, 5)[3], 0.0f, 1e-5f);
  p.save();
  p.clip(Path().add_rect(0, 10, 20, 10));
  p.fill(Path().add_rect(0, 0, 20, 20), Rgba{0, 1, 0, 1});
  p.restore();
  // Column 12 lies between the blue half and the erased strip, so it was plain red and its green
  // shows the clip alone.
  EXPECT_NEAR(img.pixel(12, 5)[1], 0.0f, 1e-5f);  // above the clip: untouched
  EXPECT_NEAR(img.pixel(12, 15)[1], 1.0f, 1e-5f);
  // Straight 8-bit output undoes the premultiplication.
  Image half(1, 1);
  Painter(half).fill(Path().add_rect(0, 0, 1, 1), Rgba{1, 0.5f, 0, 0.5f});
  const auto rgba = half.to_rgba8();
  // Stored premultiplied, the colour is 0.5 and 0.25 at alpha 0.5. Dividing by alpha gives 1 and
  // 0.5, which become 255 and 128.
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[1], 128);
  EXPECT_EQ(rgba[3], 128);
}

TEST(AssetGenPath, DashesAndStrokesCoverTheirLength) {
  Path line;
  line.move_to({10, 50});
  line.line_to({190, 50});
  const Path dashes = line.dashed(20, 10);
  ASSERT_EQ(dashes.contours().size(), 6u);  // 180 px of 30 px periods
  const Mask m = rasterize(dashes.stroked(4), Affine{}, 200, 100);
  // Six dashes of 20 x 4 plus their round caps (a full disc per dash).
  EXPECT_NEAR(total(m), 6 * (80 + kPi * 4), 6.0f);
}

}  // namespace
}  // namespace asset_gen
