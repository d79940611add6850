/*
 * Carries the sticker screen's button callbacks; the view accepts either one empty.
 */
#pragma once

#include <functional>

#include "rewards/game.h"

struct StickerDownloadUI_Parameters {
  std::function<void(Game)> OnWallpaperButtonClick;
  std::function<void()> OnExitButtonClick;
};
