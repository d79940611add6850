/*
 * Checks pixel by pixel how draw_scaled fits an RGBA source to the target's own size, and that the
 * revision rises on a real draw but stays put when the input is refused.
 */
#include "engine/media/render_texture.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RenderTextureTest, ShrinkingAveragesAndWeightsColourByAlpha) {
  // Left half opaque red, right half fully transparent white: the transparent white must not
  // lighten the red, only thin its alpha.
  const Bytes src = {255, 0, 0, 255, 255, 255, 255, 0,  //
                     255, 0, 0, 255, 255, 255, 255, 0};
  engine::RenderTexture target(1, 1);
  const auto before = target.revision();
  target.draw_scaled(src.data(), 2, 2);
  // Alpha is the plain mean, 510 / 4 = 127.5, rounded to 128. Colour is weighted by alpha, so the
  // white adds nothing; an unweighted mean would put about 128 in green and blue.
  EXPECT_EQ(target.rgba(), (Bytes{255, 0, 0, 128}));
  EXPECT_GT(target.revision(), before);
}

TEST(RenderTextureTest, EnlargingRepeatsPixelsAndKeepsRowOrder) {
  const Bytes src = {10, 20, 30, 255,   //
                     40, 50, 60, 255};  // one column, two rows: top then bottom
  engine::RenderTexture target(2, 4);
  target.draw_scaled(src.data(), 1, 2);
  const Bytes& px = target.rgba();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 2; ++x) {
      // Two source rows spread over four target rows: rows 0 and 1 repeat the top value, 2 and 3
      // the bottom one, with no blend between them.
      const std::uint8_t expected = y < 2 ? 10 : 40;
      EXPECT_EQ(px[static_cast<std::size_t>((y * 2 + x) * 4)], expected) << x << "," << y;
    }
  }
}

TEST(RenderTextureTest, DegenerateInputLeavesTargetAlone) {
  // Width and height below 1 are raised to 1.
  engine::RenderTexture target(0, -5, 100);
  EXPECT_EQ(target.width(), 1);
  EXPECT_EQ(target.height(), 1);
  EXPECT_EQ(target.depth(), 100);
  // Cleared before the revision is read, so the clear itself does not count as a change.
  target.clear(1, 2, 3, 4);
  const auto revision = target.revision();
  target.draw_scaled(nullptr, 4, 4);
  const Bytes one = {9, 9, 9, 9};
  target.draw_scaled(one.data(), 0, 1);
  engine::Texture empty;
  target.draw_scaled(empty);
  EXPECT_EQ(target.revision(), revision);
  EXPECT_EQ(target.rgba(), (Bytes{1, 2, 3, 4}));
}

}  // namespace
