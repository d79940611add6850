/*
 * Keeps one RGBA buffer whose size is set at construction and replaces its content as a whole, by
 * filling, copying or resampling. Each completed change raises the revision, while input that is
 * refused returns early and leaves both pixels and revision as they were.
 */
#include "engine/media/render_texture.h"

#include <algorithm>

namespace engine {

// The buffer is sized from the clamped members, so width_ and height_ must stay declared before
// rgba_.
RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      depth_(depth),
      rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

void RenderTexture::clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = r;
    rgba_[i + 1] = g;
    rgba_[i + 2] = b;
    rgba_[i + 3] = a;
  }
  ++revision_;
}

void RenderTexture::assign(const std::vector<std::uint8_t>& rgba) {
  if (rgba.size() != rgba_.size()) return;
  rgba_ = rgba;
  ++revision_;
}

void RenderTexture::draw_scaled(const Texture& texture) {
  // The raw overload cannot know the buffer's length, so a texture with fewer bytes than its sides
  // require is stopped here.
  if (texture.empty() ||
      texture.rgba.size() < static_cast<std::size_t>(texture.width) * texture.height * 4) {
    return;
  }
  draw_scaled(texture.rgba.data(), texture.width, texture.height);
}

void RenderTexture::draw_scaled(const std::uint8_t* src, int sw, int sh) {
  if (src == nullptr || sw <= 0 || sh <= 0) return;
  const auto src_stride = static_cast<std::size_t>(sw) * 4;
  for (int y = 0; y < height_; ++y) {
    // Target row y averages source rows y0 up to but not including y1. Shrinking 512 to 100, row 0
    // takes 0 to 4 and row 1 takes 5 to 9. When enlarging, the y0 + 1 minimum still gives one row.
    const int y0 = static_cast<int>(static_cast<long long>(y) * sh / height_);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / height_));
    std::uint8_t* out = rgba_.data() + static_cast<std::size_t>(y) * width_ * 4;
    for (int x = 0; x < width_; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * sw / width_);
      const int x1 =
          std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sw / width_));
      // Colours are weighted by alpha so transparent pixels do not darken the edges.
      unsigned long long rgb[3] = {0, 0, 0};
      unsigned long long alpha = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* row = src + static_cast<std::size_t>(sy) * src_stride;
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = row + static_cast<std::size_t>(sx) * 4;
          rgb[0] += static_cast<unsigned>(p[0]) * p[3];
          rgb[1] += static_cast<unsigned>(p[1]) * p[3];
          rgb[2] += static_cast<unsigned>(p[2]) * p[3];
          alpha += p[3];
        }
      }
      const auto n =
          static_cast<unsigned long long>(y1 - y0) * static_cast<unsigned long long>(x1 - x0);
      std::uint8_t* px = out + static_cast<std::size_t>(x) * 4;
      for (int c = 0; c < 3; ++c) {
        // Adding half the divisor rounds to nearest. Red 200 at alpha 255 averaged with a clear
        // pixel gives (51000 + 127) / 255 = 200, and alpha (255 + 1) / 2 = 128.
        px[c] = alpha == 0 ? 0 : static_cast<std::uint8_t>((rgb[c] + alpha / 2) / alpha);
      }
      px[3] = static_cast<std::uint8_t>((alpha + n / 2) / n);
    }
  }
  ++revision_;
}

}  // namespace engine
