#pragma once

#include <memory>

#include "engine/media/render_texture.h"
#include "engine/media/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

// A texture stretched over the rectangle (a video frame, a camera image). A render texture,
// when set, is shown instead of `texture` and redrawn whenever its pixels change. A RawImage
// does not catch touches unless asked to.
class RawImage : public Graphic {
 public:
  RawImage() { catches_touches = false; }
  std::shared_ptr<const Texture> texture;
  // A picture replaced every frame (a camera view): drawn straight from its pixels, taken as
  // opaque, nearest pixel, never resampled into the renderer's cache.
  bool streamed = false;
  std::shared_ptr<const RenderTexture> render_texture;
};

}  // namespace engine
