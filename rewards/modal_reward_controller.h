#pragma once

#include <vector>

#include "rewards/modal_reward.h"
#include "rewards/reward_animated_sticker_view.h"
#include "rewards/reward_digital_print_view.h"
#include "rewards/reward_sticker_view.h"
#include "rewards/view_template.h"
#include "shell/modal_controller.h"

namespace engine {
class RectTransform;
}

// The reward modal: lays out the rewards a game stored as ModalRewards, prints on their own
// and sticker items stacked two by two in columns, in the order received.
class Modal_RewardController : public shell::ModalController {
 public:
  static constexpr float kColumnSpacing = 40;
  static constexpr const char* kColumnName = "Vertical Group";

  explicit Modal_RewardController(shell::ModalUI* modalUI = nullptr)
      : shell::ModalController(modalUI) {}

  engine::RectTransform* content = nullptr;
  ViewTemplate<RewardStickerView> rewardStickerView;
  ViewTemplate<RewardDigitalPrintView> rewardDigitalPrintView;
  ViewTemplate<RewardAnimatedStickerView> rewardAnimatedStickerView;

  void OpenModalStruct(const shell::OpenModalStruct& event) override;

 private:
  void LayOut(const std::vector<ModalReward>& rewards);
  void MakeColumn(const std::vector<engine::RectTransform*>& pending);
};
