#pragma once

#include "engine/core/component.h"
#include "games/poster_route/totem_scan_ui_parameters.h"

namespace engine {
class Button;
}

// The scanning scene's controls: the exit button back to the route.
class TotemScanUI : public engine::Component {
 public:
  engine::Button* exitButton = nullptr;
  void Initialize(TotemScanUI_Parameters parameters);
};
