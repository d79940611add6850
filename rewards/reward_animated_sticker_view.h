#pragma once

#include "engine/core/component.h"
#include "rewards/reward_animated_sticker_view_parameters.h"

class GifUI;

// An animated sticker in the reward modal, looping until the modal closes.
class RewardAnimatedStickerView : public engine::Component {
 public:
  GifUI* gif = nullptr;

  void Initialize(const RewardAnimatedStickerView_Parameters& parameters);
};
