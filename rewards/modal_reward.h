#pragma once

#include <memory>

#include "engine/media/texture.h"
#include "engine/media/video_clip.h"
#include "rewards/modal_reward_type.h"

// One freshly unlocked item as the reward modal shows it.
struct ModalReward {
  ModalRewardType type = ModalRewardType::Sticker;
  std::shared_ptr<const engine::Texture> texture;
  std::shared_ptr<engine::VideoClip> video;  // animated stickers only
};
