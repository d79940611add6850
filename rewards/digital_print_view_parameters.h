/*
 * Carries one page's lock state and picture, locked by default.
 */
#pragma once

#include <memory>

#include "engine/media/texture.h"

struct DigitalPrintView_Parameters {
  bool isLocked = true;
  std::shared_ptr<const engine::Texture> texture;
};
