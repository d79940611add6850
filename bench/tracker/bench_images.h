#pragma once

#include <string>

#include "engine/ar/reference_image_library.h"

namespace bench {

// The game's eleven tracked pictures (eight posters, three café cards) when the asset
// generator's output is found, or eleven self-made textured pictures of the same shapes.
struct BenchImages {
  engine::ReferenceImageLibrary library;
  std::string origin;  // where they came from, for the report
};

// `assets_dir` may be empty: then GAME_BINARY_ROOT/assets and the build tree are tried.
BenchImages load_game_images(const std::string& assets_dir, int count_limit);
// Photographs that Debian packages ship as desktop wallpapers (mate-backgrounds, found at run
// time under /usr/share/backgrounds and /usr/share/wallpapers): pictures nobody tuned the
// tracker for. Reduced to a longest side of 640 and cut alternately to portrait and landscape.
// Empty library when none are installed; `origin` then says so.
BenchImages load_photographs(int count_limit);
// `count` pictures that are not in any library, for clutter and for the 1,000-image search.
engine::ReferenceImageLibrary make_synthetic_library(int count, int first_seed, int width,
                                                     int height, float physical_width);

}  // namespace bench
