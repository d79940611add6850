/*
 * Measures whether the built posters and cards suit an image tracker. Each group of paths is one
 * test parameter: load decodes the whole group, then one test counts corners per picture and per
 * grid cell, and the other compares small grey copies between pictures and between tiles of one
 * picture. The limits are tied to the chosen scales, so changing a grey factor calls for new
 * limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/assets_dir.h"
#include "tests/tools/corner_counter.h"
#include "tests/tools/decoded_image.h"

namespace asset_gen {
namespace {

using testing::DecodedImage;

// The pictures a camera tracker must recognise: the eight posters and the three café cards.
struct Target {
  std::string path;
  // A failed decode is still loaded, with its error text, so each test checks ok() before it reads
  // pixels.
  DecodedImage image;
};

std::vector<Target> load(const std::vector<std::string>& paths) {
  std::vector<Target> out;
  for (const std::string& p : paths)
    out.push_back({p, testing::decode_png(testing::built_assets() / p)});
  return out;
}

std::vector<std::string> poster_paths() {
  std::vector<std::string> p;
  for (int i = 1; i <= 8; ++i) p.push_back("posters/" + std::to_string(i) + ".png");
  return p;
}

std::vector<std::string> card_paths() {
  return {"cafe_cards/xicara.png", "cafe_cards/bule.png", "cafe_cards/grao.png"};
}

// Needs a non-empty a and a b at least as long, because both are read with one index.
float mean_abs_diff(const std::vector<float>& a, const std::vector<float>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
  return static_cast<float>(sum / static_cast<double>(a.size()));
}

// The parameter is a whole list of paths, not one path, because the pictures of a group are
// compared with each other.
class TrackerTargets : public ::testing::TestWithParam<std::vector<std::string>> {};

// Corners at half resolution (what a tracker sees of a poster a metre away), counted over a
// grid: every cell must have its own corners, so no large area is flat.
TEST_P(TrackerTargets, AreCornerRichEverywhere) {
  for (const Target& t : load(GetParam())) {
    SCOPED_TRACE(t.path);
    ASSERT_TRUE(t.image.ok()) << t.image.error;
    int w = 0, h = 0;
    const std::vector<float> grey = t.image.grey(2, w, h);
    const auto corners = testing::fast_corners(grey, w, h, 25.0f);
    const int area_k = w * h / 1000;
    // About 30 corners per thousand pixels: several times what a tracker needs to lock on.
    const int wanted = area_k * 30;
    EXPECT_GT(static_cast<int>(corners.size()), wanted) << corners.size() << " corners";
    constexpr int kCols = 6, kRows = 6;
    std::vector<int> cells(kCols * kRows, 0);
    // Multiplying before dividing keeps the cell index in range: y = 876 of 877 gives 5256 / 877 =
    // 5, the last row.
    for (const auto& c : corners) ++cells[(c.y * kRows / h) * kCols + c.x * kCols / w];
    const auto emptiest = std::min_element(cells.begin(), cells.end());
    const int cell = static_cast<int>(emptiest - cells.begin());
    // A cell needs a sixth of its even share: for a poster 16290 / 36 = 452, then 75.
    EXPECT_GT(*emptiest, wanted / (kCols * kRows) / 6)
        << "few corners in grid cell column " << cell % kCols << ", row " << cell / kCols;
  }
}

// No two targets alike, and no picture made of one repeated tile.
TEST_P(TrackerTargets, AreDistinctAndDoNotRepeat) {
  const std::vector<Target> targets = load(GetParam());
  std::vector<std::vector<float>> small;
  int w = 0, h = 0;
  for (const Target& t : targets) {
    ASSERT_TRUE(t.image.ok());
    // w and h are overwritten each time and used for all pictures below, so a group must hold
    // pictures of one size.
    small.push_back(t.image.grey(8, w, h));
  }
  for (size_t i = 0; i < small.size(); ++i)
    for (size_t j = i + 1; j < small.size(); ++j)
      EXPECT_GT(mean_abs_diff(small[i], small[j]), 40.0f)
          << targets[i].path << " vs " << targets[j].path;
  for (size_t k = 0; k < small.size(); ++k) {
    // At one eighth scale, 16 pixels stand for 128 in the picture.
    constexpr int kTile = 16;
    std::vector<std::vector<float>> tiles;
    // Partial tiles at the right and bottom are left out: a 155 x 219 poster copy gives 9 x 13
    // tiles.
    for (int ty = 0; ty + kTile <= h; ty += kTile)
      for (int tx = 0; tx + kTile <= w; tx += kTile) {
        std::vector<float> tile;
        for (int y = 0; y < kTile; ++y)
          for (int x = 0; x < kTile; ++x)
            tile.push_back(small[k][static_cast<size_t>(ty + y) * w + tx + x]);
        tiles.push_back(std::move(tile));
      }
    float closest = 1e9f;
    size_t pair_a = 0, pair_b = 0;
    for (size_t a = 0; a < tiles.size(); ++a)
      for (size_t b = a + 1; b < tiles.size(); ++b) {
        const float d = mean_abs_diff(tiles[a], tiles[b]);
        if (d < closest) {
          closest = d;
          pair_a = a;
          pair_b = b;
        }
      }
    // Tiles were stored row by row, so with 9 per row index 20 is column 2, row 2.
    const size_t per_row = static_cast<size_t>(w / kTile);
    EXPECT_GT(closest, 12.0f) << targets[k].path << ": tiles " << pair_a % per_row << ","
                              << pair_a / per_row << " and " << pair_b % per_row << ","
                              << pair_b / per_row << " look the same";
  }
}

// Posters and cards differ in size, so they run as separate groups.
INSTANTIATE_TEST_SUITE_P(Posters, TrackerTargets, ::testing::Values(poster_paths()));
INSTANTIATE_TEST_SUITE_P(CafeCards, TrackerTargets, ::testing::Values(card_paths()));

}  // namespace
}  // namespace asset_gen
