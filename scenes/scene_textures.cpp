#include "scenes/scene_textures.h"

#include <string>

#include "engine/log/log.h"
#include "engine/media/load_texture.h"
#include "engine/media/texture.h"
#include "engine/platform/log_text.h"
#include "engine/platform/platform.h"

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

}  // namespace scenes
