#pragma once

#include <cstdlib>
#include <filesystem>

namespace asset_gen::testing {

// The art drawn by this build (the tests depend on the step that draws it).
inline std::filesystem::path built_assets() {
  const char* root = std::getenv("GAME_BINARY_ROOT");
  return std::filesystem::path(root ? root : "build/default") / "assets";
}

}  // namespace asset_gen::testing
