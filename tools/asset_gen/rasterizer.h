#pragma once

#include "tools/asset_gen/affine.h"
#include "tools/asset_gen/mask.h"
#include "tools/asset_gen/path.h"

namespace asset_gen {

// Exact-area anti-aliased coverage of `path` (non-zero rule) after `transform`, limited to the
// surface [0, width) x [0, height). The mask covers only the shape's bounding box.
Mask rasterize(const Path& path, const Affine& transform, int width, int height);

}  // namespace asset_gen
