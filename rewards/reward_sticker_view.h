/*
 * A component that fills an image it points to but does not own; the image must be set before
 * Initialize, which otherwise does nothing.
 */
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/media/sprite.h"
#include "rewards/reward_sticker_view_parameters.h"

namespace engine {
class Image;
}

// A still sticker in the reward modal.
class RewardStickerView : public engine::Component {
 public:
  engine::Image* rewardImage = nullptr;

  void Initialize(const RewardStickerView_Parameters& parameters);
  static engine::Sprite ConvertToSprite(std::shared_ptr<const engine::Texture> texture);
};
