#pragma once

#include "engine/core/component.h"

namespace engine {
class CameraFeed;
}

// Draws its object (an outline, the character's picture) over the camera picture where its
// poster is: each frame it projects the object's pose (camera space, set by ImageTracking)
// through the camera's lens onto the camera view, sized by the poster's printed size.
class PosterMarker : public engine::Component {
 public:
  engine::CameraFeed* feed = nullptr;
  float physicalWidth = 0.6f;    // metres
  float physicalHeight = 0.85f;  // metres

 protected:
  void on_late_update() override;
};
