#pragma once

#include <filesystem>
#include <vector>

#include "tools/asset_gen/image.h"

namespace asset_gen {

// Encodes the frames (all the same size) as a looping animated WebP, `frame_ms` each, through
// a temporary file and a rename. Returns false (with a log line) on any failure.
bool write_animated_webp(const std::vector<Image>& frames, int frame_ms,
                         const std::filesystem::path& path);

}  // namespace asset_gen
