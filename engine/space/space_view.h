#pragma once

#include <array>

#include "engine/render/coverage_mask.h"
#include "engine/render/painted_graphic.h"
#include "engine/space/camera_model.h"

namespace engine {

class CameraFeed;
class FlatPiece;

// The 3D pieces of its scene drawn over the camera picture: put it over the camera view with
// the same rectangle (a stretched child), and give it the camera's model, so that a piece at
// a tracked image's pose covers that image in the picture. Pieces are drawn farthest first.
class SpaceView : public PaintedGraphic {
 public:
  CameraModel camera;
  // When set, the camera model follows the feed's camera: its intrinsics and frame size.
  const CameraFeed* feed = nullptr;

  // The model used for the next frame.
  CameraModel current_camera() const;

  void paint(const PaintContext& context) const override;
  // Where the caption line sits on a piece, in the piece's 0..1 coordinates.
  static std::array<float, 4> caption_box(const FlatPiece& piece, const CoverageMask& mask);
};

}  // namespace engine
