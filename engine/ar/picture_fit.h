#pragma once

#include <algorithm>

#include "engine/core/vec2.h"

namespace engine {

// A camera frame shown in a box as a phone's camera view shows it: scaled alike both ways to cover
// the box, centred, its overflow cut. The camera view sizes its rectangle by it, and whatever
// finds a frame pixel on the screen (pieces drawn over the picture, a pointer turned into a line
// of sight) goes through it too, so that they all agree. A box with the frame's own shape maps
// one to one. Box points run right and down from the box's top-left corner, in its own units.
struct PictureFit {
  float scale = 0;  // box units per frame pixel; 0 when the box or the frame is empty
  Vec2 origin;      // where the frame's top-left corner lands in the box

  static PictureFit cover(Vec2 box, Vec2 frame) {
    if (box.x <= 0 || box.y <= 0 || frame.x <= 0 || frame.y <= 0) return {};
    const float s = std::max(box.x / frame.x, box.y / frame.y);
    return {s, {(box.x - s * frame.x) * 0.5f, (box.y - s * frame.y) * 0.5f}};
  }

  Vec2 to_box(Vec2 frame_pixel) const { return origin + frame_pixel * scale; }
  // The frame's top-left pixel corner for an empty fit.
  Vec2 to_frame(Vec2 box_point) const {
    return scale > 0 ? (box_point - origin) * (1 / scale) : Vec2{};
  }
};

}  // namespace engine
