#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/media/sprite.h"
#include "rewards/reward_digital_print_view_parameters.h"

namespace engine {
class Image;
}

// A digital print in the reward modal, always shown with its own aspect ratio.
class RewardDigitalPrintView : public engine::Component {
 public:
  engine::Image* rewardImage = nullptr;

  void Initialize(const RewardDigitalPrintView_Parameters& parameters);
  static engine::Sprite ConvertToSprite(std::shared_ptr<const engine::Texture> texture);
};
