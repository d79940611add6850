/*
 * Carries the shared texture from the caller to RewardStickerView::Initialize.
 */
#pragma once

#include <memory>

#include "engine/media/texture.h"

struct RewardStickerView_Parameters {
  std::shared_ptr<const engine::Texture> Texture;
};
