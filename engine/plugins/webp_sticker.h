#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/texture.h"

namespace engine {

// What the pack rules need to know of a WebP file.
struct WebpFacts {
  int width = 0;
  int height = 0;
  bool animated = false;
  std::vector<int> frame_ms;  // one entry per frame (one for a still picture)
};

// Reads a WebP file's canvas, animation flag and frame durations; nothing when the bytes are
// not a WebP picture.
std::optional<WebpFacts> inspect_webp(const std::vector<std::uint8_t>& bytes);

// Encodes a still picture as lossy WebP with alpha at `quality` (0-100); empty on failure.
std::vector<std::uint8_t> encode_webp(const Texture& texture, float quality);

}  // namespace engine
