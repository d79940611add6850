#pragma once

#include <memory>

#include "engine/media/video_clip.h"

struct StickerVideoView_Parameters {
  std::shared_ptr<engine::VideoClip> videoClip;  // none: a locked cell
};
