#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class CameraFeed;
}

// Draws its object (an outline, the poster's number) over the camera picture where its
// poster is: each frame it projects the object's pose (camera space, set by ImageTracking)
// through the camera's lens onto the camera view, sized by the poster's printed size.
// The pose is relative to the camera, so once the tracker gives the poster up its last pose
// says nothing about where the poster now is on the screen: the marker then draws nothing
// (its object stays active) until the poster is seen again.
class PosterMarker : public engine::Component {
 public:
  engine::CameraFeed* feed = nullptr;
  std::string imageName;         // the poster's reference image, as the tracker names it
  float physicalWidth = 0.6f;    // metres
  float physicalHeight = 0.85f;  // metres

  // Whether the marker drew over the picture this frame.
  bool shown() const { return shown_; }

 protected:
  void on_wake() override;
  void on_late_update() override;

 private:
  bool SeenNow() const;
  void Show(bool shown);

  bool shown_ = true;
};
