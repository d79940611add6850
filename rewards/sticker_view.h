#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/media/sprite.h"
#include "rewards/sticker_view_parameters.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

// A still-sticker cell of the sticker screen: the sticker when unlocked, the cell's empty look
// otherwise.
class StickerView : public engine::Component {
 public:
  engine::Image* stickerImage = nullptr;
  // Shown only while the cell is empty (a lock mark); optional.
  engine::SceneObject* emptyMark = nullptr;

  void Initialize(const StickerView_Parameters& parameters);
  static engine::Sprite ConvertToSprite(std::shared_ptr<const engine::Texture> texture);
};
