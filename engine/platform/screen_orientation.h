#pragma once

namespace engine {

// AutoRotation is a request to follow the device, never an orientation the screen reports by
// itself, which is why fitting code can use it as "nothing applied yet".
enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};

}  // namespace engine
