#pragma once

#include <memory>

#include "engine/media/texture.h"

struct StickerView_Parameters {
  std::shared_ptr<const engine::Texture> texture;  // none: a locked cell
};
