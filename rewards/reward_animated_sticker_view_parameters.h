/*
 * Carries the clip to the view, sharing ownership of it.
 */
#pragma once

#include <memory>

#include "engine/media/video_clip.h"

struct RewardAnimatedStickerView_Parameters {
  std::shared_ptr<engine::VideoClip> Clip;
};
