#pragma once

#include "engine/core/component.h"
#include "rewards/sticker_video_view_parameters.h"

namespace engine {
class SceneObject;
}

class GifUI;

// An animated-sticker cell of the sticker screen: the looping clip when unlocked.
class StickerVideoView : public engine::Component {
 public:
  GifUI* gifUI = nullptr;
  // Shown only while the cell is empty (a lock mark); optional.
  engine::SceneObject* emptyMark = nullptr;

  void Initialize(const StickerVideoView_Parameters& parameters);
};
