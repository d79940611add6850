#pragma once

#include <cstdint>
#include <vector>

#include "engine/media/texture.h"

namespace engine {

// An RGBA pixel target that a video player (or anything else) draws into and the UI shows.
// `revision()` grows on every change so a renderer can tell when to upload it again.
class RenderTexture {
 public:
  // Sizes below 1 become 1; the depth argument is kept only for callers that pass one.
  RenderTexture(int width, int height, int depth = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  std::uint64_t revision() const { return revision_; }

  void clear(std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0, std::uint8_t a = 0);
  // Scales the source picture (RGBA, top row first) over the whole target: box-averaged when
  // shrinking so a 512-pixel sticker stays smooth at 100 pixels, nearest when enlarging.
  void draw_scaled(const std::uint8_t* rgba, int width, int height);
  void draw_scaled(const Texture& texture);
  // Replaces every pixel with `rgba` (width * height * 4 bytes; anything else is ignored).
  void assign(const std::vector<std::uint8_t>& rgba);

 private:
  int width_;
  int height_;
  int depth_;
  std::vector<std::uint8_t> rgba_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
