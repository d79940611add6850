#pragma once

#include <filesystem>
#include <vector>

namespace engine {

// What a run's platform services are built from.
struct PlatformConfig {
  std::filesystem::path data_dir;                  // settings.db and secrets live here
  std::vector<std::filesystem::path> asset_roots;  // searched in this order
  bool development = false;
  // Where saved pictures and exported packs go; empty: the player's own pictures folder.
  std::filesystem::path pictures_dir;
};

}  // namespace engine
