/*
 * Puts a reward's picture into the modal's image as a whole-texture sprite, keeping its
 * proportions; does nothing when no image is set.
 */
#include "rewards/reward_digital_print_view.h"

#include "engine/ui/image.h"

void RewardDigitalPrintView::Initialize(const RewardDigitalPrintView_Parameters& parameters) {
  if (!rewardImage) return;
  rewardImage->texture = ConvertToSprite(parameters.Texture).texture;
  rewardImage->preserve_aspect = true;
}

engine::Sprite RewardDigitalPrintView::ConvertToSprite(
    std::shared_ptr<const engine::Texture> texture) {
  return engine::Sprite::whole(std::move(texture));
}
