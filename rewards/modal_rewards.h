#pragma once

#include <vector>

#include "rewards/modal_reward.h"

// The rewards handed to the reward modal, in the order it lays them out.
struct ModalRewards {
  std::vector<ModalReward> rewards;
};
