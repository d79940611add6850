/*
 * Starts the clip with no still picture; does nothing without `gif`.
 */
#include "rewards/reward_animated_sticker_view.h"

#include "rewards/gif_ui.h"

void RewardAnimatedStickerView::Initialize(const RewardAnimatedStickerView_Parameters& parameters) {
  if (gif) gif->Play(parameters.Clip);
}
