#pragma once

#include <string>
#include <vector>

#include "engine/ar/reference_image_library.h"
#include "frame_effects.h"

namespace bench {

enum class SequenceKind {
  Approach,
  Tilt,
  Still,
  Handheld,
  Photometric,
  Occlusion,
  LeaveReenter,
  Swap,
  FourImages,
  MotionBlur,
  CoveredEdge,
  CoveredCorner,
  CoveredBand
};
const char* kind_name(SequenceKind kind);

// One picture in one frame: where its centre falls, how wide it looks squarely, then how it is
// turned about the line of sight and tipped about its own axes (degrees).
struct Placement {
  int image = 0;
  float cx = 320, cy = 240;
  float width = 200;
  float spin = 0;
  float tilt_x = 0, tilt_y = 0;
};

struct FramePlan {
  std::vector<Placement> shown;
  FrameEffects effects;
  // An occluder held over the first shown picture, in that picture's own unit coordinates
  // (0..1 across and down; it may reach beyond them): it moves and tilts with the picture.
  std::vector<engine::Vec2> cover;
};

struct Sequence {
  SequenceKind kind;
  unsigned seed = 0;
  std::vector<FramePlan> frames;
};

// Height over width of library picture `i`.
float aspect_of(const engine::ReferenceImageLibrary& library, int i);
// Width on screen that makes a picture cover `share` of a 640x480 frame when seen squarely.
float width_for_share(float share, float aspect);

// The synthetic suite for a library of pictures, 640x480. `quick` shortens every sequence.
std::vector<Sequence> make_suite(const engine::ReferenceImageLibrary& library, bool quick);

}  // namespace bench
