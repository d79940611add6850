/*
 * Fills a still-sticker cell from its texture: a null texture disables the image and shows the
 * empty mark. The image and the mark are each skipped when not set.
 */
#include "rewards/sticker_view.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

void StickerView::Initialize(const StickerView_Parameters& parameters) {
  const bool unlocked = parameters.texture != nullptr;
  if (stickerImage) {
    if (unlocked) stickerImage->texture = ConvertToSprite(parameters.texture).texture;
    stickerImage->set_enabled(unlocked);
  }
  if (emptyMark) emptyMark->set_active(!unlocked);
}

engine::Sprite StickerView::ConvertToSprite(std::shared_ptr<const engine::Texture> texture) {
  return engine::Sprite::whole(std::move(texture));
}
