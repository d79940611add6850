#pragma once

#include <vector>

#include "tools/asset_gen/painter.h"
#include "tools/asset_gen/rng.h"

namespace asset_gen::art {

// A printed café pattern: beans, leaves, cups, pins, hearts, sparkles and flames drawn on a
// jittered grid with varied sizes, turns and inks, the way a café's poster background or
// wrapping paper is illustrated. Its many edges are what a camera tracker locks on to, and the
// jitter keeps any two patches of it from looking alike.
struct CafePattern {
  std::vector<Rgba> inks;  // two or more, contrasting with the ground
  float cell = 80.0f;      // grid spacing
  float size = 1.0f;       // motif size as a share of the cell
  bool beans_only = false;
};

void cafe_pattern(Painter& p, float x, float y, float w, float h, Rng& rng,
                  const CafePattern& style);

// Rolling hills of coffee rows across the band from `top` to `bottom`, each row a line of
// little shrubs with paired leaves and red cherries.
void coffee_hills(Painter& p, float width, float top, float bottom, Rng& rng, Rgba near, Rgba far,
                  Rgba cherry);

}  // namespace asset_gen::art
