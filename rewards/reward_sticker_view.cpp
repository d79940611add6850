/*
 * Shows a reward's texture by wrapping it as a whole sprite and handing that sprite's texture to
 * the image, if one is set.
 */
#include "rewards/reward_sticker_view.h"

#include "engine/ui/image.h"

void RewardStickerView::Initialize(const RewardStickerView_Parameters& parameters) {
  if (rewardImage) rewardImage->texture = ConvertToSprite(parameters.Texture).texture;
}

engine::Sprite RewardStickerView::ConvertToSprite(std::shared_ptr<const engine::Texture> texture) {
  return engine::Sprite::whole(std::move(texture));
}
