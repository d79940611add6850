/*
 * Plays the clip in an unlocked cell; a null clip hides the player and shows the empty mark
 * instead.
 */
#include "rewards/sticker_video_view.h"

#include "engine/core/scene_object.h"
#include "rewards/gif_ui.h"

void StickerVideoView::Initialize(const StickerVideoView_Parameters& parameters) {
  const bool unlocked = parameters.videoClip != nullptr;
  if (gifUI) {
    if (unlocked)
      gifUI->Play(parameters.videoClip);
    else
      gifUI->object().set_active(false);
  }
  if (emptyMark) emptyMark->set_active(!unlocked);
}
