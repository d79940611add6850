/*
 * Resolves a resource path to a texture handle; an unresolved path gives a null handle and a
 * warning, so callers can test the result to choose a fallback.
 */
#include "scenes/scene_textures.h"

#include <string>

#include "engine/log/log.h"
#include "engine/platform/log_text.h"
#include "engine/platform/platform.h"

namespace scenes {

engine::TextureHandle load_image(std::string_view path) {
  auto file = engine::Platform::current().resources().resolve(path);
  if (!file) {
    engine::log::warning("picture '" + engine::log_text(path) +
                         "' is missing (generate the assets); drawing a plain shape instead");
    return nullptr;
  }
  return engine::TextureHandle::from_file(std::move(*file));
}

}  // namespace scenes
