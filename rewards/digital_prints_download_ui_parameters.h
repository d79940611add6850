/*
 * Carries the screen's two button callbacks; the wallpaper one receives the picture to save.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/media/texture.h"

struct DigitalPrintsDownloadUI_Parameters {
  std::function<void(std::shared_ptr<const engine::Texture>)> OnWallpaperButtonClick;
  std::function<void()> OnExitButtonClick;
};
