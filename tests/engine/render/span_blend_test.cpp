#include "engine/render/span_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// Lengths that end inside a four- or eight-pixel step as well as on one.
constexpr int kLengths[] = {1, 3, 4, 7, 8, 9, 31, 1080};

std::vector<std::uint8_t> pattern(int pixels, unsigned seed) {
  std::vector<std::uint8_t> v(static_cast<std::size_t>(pixels) * 4);
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<std::uint8_t>((i * 97 + seed * 31 + (i >> 3) * 13) % 256);
  return v;
}

int channel_of(Rgba8 c, int k) {
  const int v[4] = {c.r, c.g, c.b, 255};
  return v[k];
}

// Exact source-over of a colour at weight w (0..1) over one destination channel.
double over(double dst, double src, double w) {
  return dst * (1 - w) + src * w;
}

struct FlatCase {
  const char* name;
  Rgba8 color;
  unsigned alpha;
};

class FlatBlendTest : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatBlendTest, MatchesTheRoundedBlendWithinOneLevel) {
  const FlatCase& c = GetParam();
  for (int n : kLengths) {
    std::vector<std::uint8_t> px = pattern(n, c.alpha);
    const std::vector<std::uint8_t> before = px;
    span_blend::color(px.data(), n, c.color, c.alpha);
    for (int i = 0; i < n * 4; ++i) {
      const double want = over(before[i], channel_of(c.color, i % 4), c.alpha / 255.0);
      ASSERT_LE(std::fabs(px[i] - want), 1.0) << "length " << n << " byte " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Colours, FlatBlendTest,
                         ::testing::Values(FlatCase{"BackdropBlack", {0, 0, 0, 255}, 153},
                                           FlatCase{"FaintWhite", {255, 255, 255, 255}, 1},
                                           FlatCase{"NearlyOpaqueOrange", {224, 122, 63, 255}, 254},
                                           FlatCase{"Half", {12, 200, 99, 255}, 128},
                                           FlatCase{"Opaque", {30, 40, 50, 255}, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlatBlendTest, ZeroWeightLeavesPixelsAlone) {
  std::vector<std::uint8_t> px = pattern(9, 3);
  const std::vector<std::uint8_t> before = px;
  span_blend::color(px.data(), 9, {255, 0, 0, 255}, 0);
  EXPECT_EQ(px, before);
}

TEST(CoverageBlendTest, MatchesTheRoundedBlendWithinOneLevel) {
  const Rgba8 c{240, 20, 130, 255};
  for (unsigned a : {255u, 180u, 7u}) {
    for (int n : kLengths) {
      std::vector<std::uint8_t> px = pattern(n, a);
      const std::vector<std::uint8_t> before = px;
      // Runs of clear coverage (skipped eight at a time) between ramps.
      std::vector<std::uint8_t> cov(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) cov[i] = (i / 8) % 3 == 0 ? 0 : static_cast<std::uint8_t>(i * 37);
      span_blend::coverage(px.data(), n, c, a, cov.data());
      for (int i = 0; i < n * 4; ++i) {
        const double w = a / 255.0 * cov[i / 4] / 255.0;
        ASSERT_LE(std::fabs(px[i] - over(before[i], channel_of(c, i % 4), w)), 1.0)
            << "weight " << a << " length " << n << " byte " << i;
      }
    }
  }
}

struct PictureCase {
  const char* name;
  std::uint8_t scale[4];  // tint times alpha, and the alpha
  std::uint8_t lift[3];
};

class PremultipliedBlendTest : public ::testing::TestWithParam<PictureCase> {};

// The source is a straight-alpha picture with clear, solid and soft pixels, premultiplied as
// the renderer stores it; the expected blend is worked from the straight colours.
TEST_P(PremultipliedBlendTest, MatchesTheStraightAlphaBlendWithinTwoLevels) {
  const PictureCase& c = GetParam();
  for (int n : kLengths) {
    std::vector<std::uint8_t> straight = pattern(n, 11);
    for (int i = 0; i < n; ++i) {
      const int kind = (i / 4) % 3;  // four clear, four solid, four soft
      straight[i * 4 + 3] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint8_t>(i * 29);
    }
    std::vector<std::uint8_t> src = straight;
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k)
        src[i * 4 + k] =
            static_cast<std::uint8_t>((straight[i * 4 + k] * straight[i * 4 + 3] + 127) / 255);
    std::vector<std::uint8_t> px = pattern(n, 5);
    const std::vector<std::uint8_t> before = px;
    span_blend::premultiplied(px.data(), n, src.data(), c.scale, c.lift);
    for (int i = 0; i < n; ++i) {
      const double w = straight[i * 4 + 3] / 255.0 * c.scale[3] / 255.0;
      for (int k = 0; k < 4; ++k) {
        // The colour is the picture's, times the channel's scale against the alpha's (the tint
        // and a backdrop's keep), plus the lift.
        const double share = static_cast<double>(c.scale[k]) / c.scale[3];
        const double src_colour = k == 3 ? 255.0 : straight[i * 4 + k] * share + c.lift[k];
        const double want = over(before[i * 4 + k], std::min(src_colour, 255.0), w);
        ASSERT_LE(std::fabs(px[i * 4 + k] - want), 2.0)
            << "length " << n << " pixel " << i << " channel " << k;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Draws, PremultipliedBlendTest,
    ::testing::Values(PictureCase{"AsItIs", {255, 255, 255, 255}, {0, 0, 0}},
                      PictureCase{"HalfAlpha", {128, 128, 128, 128}, {0, 0, 0}},
                      PictureCase{"Tinted", {255, 128, 0, 255}, {0, 0, 0}},
                      PictureCase{"UnderABackdrop", {102, 102, 102, 255}, {0, 0, 0}},
                      PictureCase{"UnderAWhiteVeil", {128, 128, 128, 255}, {127, 127, 127}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
