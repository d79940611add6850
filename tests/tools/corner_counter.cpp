/*
 * Classifies the 16 ring pixels around each candidate as brighter, darker or similar, then looks
 * for a long unbroken run of one kind.
 */
#include "tests/tools/corner_counter.h"

#include <cstddef>

namespace asset_gen::testing {

std::vector<Corner> fast_corners(const std::vector<float>& g, int w, int h, float t) {
  static const int kCircle[16][2] = {{0, -3}, {1, -3},  {2, -2},  {3, -1}, {3, 0},  {3, 1},
                                     {2, 2},  {1, 3},   {0, 3},   {-1, 3}, {-2, 2}, {-3, 1},
                                     {-3, 0}, {-3, -1}, {-2, -2}, {-1, -3}};
  std::vector<Corner> out;
  // The ring reaches 3 pixels out, so that margin is skipped and a picture under 7 pixels wide or
  // high gives no corners.
  for (int y = 3; y < h - 3; ++y)
    for (int x = 3; x < w - 3; ++x) {
      const float c = g[static_cast<std::size_t>(y) * w + x];
      int state[16];
      for (int i = 0; i < 16; ++i) {
        const float v = g[static_cast<std::size_t>(y + kCircle[i][1]) * w + x + kCircle[i][0]];
        state[i] = v > c + t ? 1 : (v < c - t ? -1 : 0);
      }
      bool corner = false;
      for (int sign : {1, -1}) {
        int run = 0;
        // Going round twice lets a run cross the array's end: 12 to 15 followed by 0 to 4 makes 9.
        for (int i = 0; i < 32 && !corner; ++i) {
          run = state[i % 16] == sign ? run + 1 : 0;
          if (run >= 9) corner = true;
        }
      }
      if (corner) out.push_back({x, y});
    }
  return out;
}

}  // namespace asset_gen::testing
