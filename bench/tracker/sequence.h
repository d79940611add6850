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
  FourImages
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
};

struct Sequence {
  SequenceKind kind;
  unsigned seed = 0;
  std::vector<FramePlan> frames;
};

// The synthetic suite for a library of pictures, 640x480. `quick` shortens every sequence.
std::vector<Sequence> make_suite(const engine::ReferenceImageLibrary& library, bool quick);

}  // namespace bench
