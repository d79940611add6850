#include "scenes/scene_textures.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/log/log.h"
#include "engine/media/load_texture.h"
#include "engine/media/texture.h"
#include "engine/platform/log_text.h"
#include "engine/platform/platform.h"
#include "scenes/style.h"

namespace scenes {

std::shared_ptr<const engine::Texture> load_image(std::string_view path) {
  auto bytes = engine::Platform::current().resources().read_bytes(path);
  if (!bytes) {
    engine::log::warning("picture '" + engine::log_text(path) +
                         "' is missing (generate the assets); drawing a plain shape instead");
    return nullptr;
  }
  std::string name(path);
  auto slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  auto texture = engine::load_texture_from_memory(*bytes, name);
  if (!texture || texture->empty()) return nullptr;
  return texture;
}

std::shared_ptr<const engine::Texture> night_gradient_texture() {
  // Tall enough that each row covers about two reference pixels, so no banding shows.
  constexpr int kWidth = 4;
  constexpr int kHeight = 960;
  auto texture = std::make_shared<engine::Texture>();
  texture->name = "night_gradient";
  texture->width = kWidth;
  texture->height = kHeight;
  texture->rgba.resize(static_cast<std::size_t>(kWidth * kHeight * 4));
  auto channel = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f));
  };
  for (int y = 0; y < kHeight; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(kHeight - 1);
    const engine::Color c = engine::lerp(style::kNightTop, style::kNightBottom, t);
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* px = &texture->rgba[static_cast<std::size_t>((y * kWidth + x) * 4)];
      px[0] = channel(c.r);
      px[1] = channel(c.g);
      px[2] = channel(c.b);
      px[3] = 255;
    }
  }
  return texture;
}

}  // namespace scenes
