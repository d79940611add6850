#pragma once

#include <memory>

#include "engine/media/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

// A texture stretched over the rectangle (a video frame, a camera image). A RawImage does
// not catch touches unless asked to.
class RawImage : public Graphic {
 public:
  RawImage() { catches_touches = false; }
  std::shared_ptr<const Texture> texture;
};

}  // namespace engine
