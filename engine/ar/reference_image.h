#pragma once

#include <string>

#include "engine/ar/camera_frame.h"

namespace engine {

// A named picture the tracker looks for, with its printed width so poses come out in metres.
// `image` may be empty for trackers that never look at pixels (the scripted one).
struct ReferenceImage {
  std::string name;
  float physical_width = 0.0f;  // metres
  CameraFrame image;

  // Printed height follows from the picture's aspect; a blank picture is taken as square.
  float physical_height() const {
    if (image.width <= 0 || image.height <= 0) return physical_width;
    return physical_width * static_cast<float>(image.height) / static_cast<float>(image.width);
  }
};

}  // namespace engine
