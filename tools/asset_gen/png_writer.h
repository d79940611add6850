#pragma once

#include <filesystem>

#include "tools/asset_gen/image.h"

namespace asset_gen {

// Writes an 8-bit RGBA PNG through a temporary file and a rename, so a reader never sees a
// half-written picture. Returns false (with a log line) on any failure.
bool write_png(const Image& image, const std::filesystem::path& path);

}  // namespace asset_gen
