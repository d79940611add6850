#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace asset_gen {

// One output file of the generator: where it goes, what it must measure, and how to draw it.
struct AssetJob {
  std::string path;  // relative to the output folder, with forward slashes
  int width = 0;
  int height = 0;
  int frames = 0;  // animation frames; 0 for a still picture
  int cost = 1;    // rough relative drawing time, so the slow pictures start first
  std::function<bool(const std::filesystem::path& file)> make;
};

}  // namespace asset_gen
