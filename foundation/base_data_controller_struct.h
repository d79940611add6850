/*
 * Pairs a scene name with its load mode, Single by default.
 */
#pragma once

#include <string>

#include "engine/core/load_mode.h"

namespace Tavrix {

struct BaseDataControllerStruct {
  std::string SceneName;
  engine::LoadMode LoadMode = engine::LoadMode::Single;
};

}  // namespace Tavrix
