#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture held in memory: 8-bit RGBA, row-major, top row first. A texture with no
// pixels (width or height 0) is the safe default callers get from a failed load.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

}  // namespace engine
