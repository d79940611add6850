/*
 * Builds a sprite covering a full texture, reading its size before the pointer is moved away.
 */
#include "engine/media/sprite.h"

namespace engine {

Sprite Sprite::whole(std::shared_ptr<const Texture> texture) {
  Sprite sprite;
  if (texture) {
    sprite.rect = {0.0f, 0.0f, static_cast<float>(texture->width),
                   static_cast<float>(texture->height)};
  }
  sprite.texture = std::move(texture);
  return sprite;
}

}  // namespace engine
