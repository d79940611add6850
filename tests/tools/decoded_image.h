#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace asset_gen::testing {

// A picture decoded to straight 8-bit RGBA, with the frames of an animation one after another.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::vector<std::uint8_t>> frames;
  int loop_count = -1;  // animations only
  std::string error;    // empty when decoding worked

  bool ok() const { return error.empty() && !frames.empty(); }
  const std::uint8_t* pixel(int x, int y, size_t frame = 0) const {
    return &frames[frame][(static_cast<size_t>(y) * width + x) * 4];
  }
  // Grey levels of frame 0 averaged over `factor` x `factor` blocks.
  std::vector<float> grey(int factor, int& out_w, int& out_h) const;
};

DecodedImage decode_png(const std::filesystem::path& file);
DecodedImage decode_animated_webp(const std::filesystem::path& file);
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& file);

}  // namespace asset_gen::testing
