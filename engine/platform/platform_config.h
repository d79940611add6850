#pragma once

#include <filesystem>
#include <vector>

namespace engine {

// What a run's platform services are built from.
struct PlatformConfig {
  std::filesystem::path data_dir;                  // settings.db and secrets live here
  std::vector<std::filesystem::path> asset_roots;  // searched in this order
  bool development = false;
};

}  // namespace engine
