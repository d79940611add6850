#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>

namespace asset_gen {

// Writes `path` through a temporary file beside it and a rename, so that a reader never sees a
// half-written file and a failed run leaves the previous one in place. `write` fills the open
// file and says whether it succeeded. Returns false (with a log line) on any failure.
bool replace_file(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write);

}  // namespace asset_gen
