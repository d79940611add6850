#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/load_mode.h"

namespace Tavrix {

// Base of scene controllers, with two static helpers to show and hide scenes by name.
class BaseController : public engine::Component {
 public:
  // True when an additive scene of that name is already shown (nothing is loaded then);
  // false when a load was started or the name is empty.
  static bool Show(std::string_view sceneName, engine::LoadMode mode = engine::LoadMode::Single,
                   bool ignoreDuplicatedScenes = false);
  static void Hide(std::string_view sceneName);
};

}  // namespace Tavrix
