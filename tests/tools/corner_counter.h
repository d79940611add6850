#pragma once

#include <vector>

namespace asset_gen::testing {

// Positions of FAST-style corners in a grey picture: pixels with at least 9 contiguous pixels
// of the 16 on a radius-3 circle all brighter, or all darker, than the centre by `threshold`.
// It is the kind of detector a natural-feature tracker starts from, kept tiny for tests.
struct Corner {
  int x;
  int y;
};
std::vector<Corner> fast_corners(const std::vector<float>& grey, int width, int height,
                                 float threshold);

}  // namespace asset_gen::testing
