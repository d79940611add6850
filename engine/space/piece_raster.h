#pragma once

#include <array>

#include "engine/core/color.h"
#include "engine/core/vec3.h"
#include "engine/render/coverage_mask.h"
#include "engine/render/pixel_view.h"
#include "engine/space/camera_model.h"
#include "engine/space/material.h"

namespace engine {

// Frame pixels to surface pixels: the camera picture's box on the surface.
struct FrameOnSurface {
  float x0 = 0, y0 = 0;  // where the frame's top-left corner lands
  float scale_x = 1, scale_y = 1;
};

// One flat piece to draw: its world corners (top-left, top-right, bottom-right, bottom-left),
// its look, and optional caption coverage spread over `caption_box` (u0, v0, u1, v1 in the
// piece's 0..1 coordinates).
struct PieceDraw {
  std::array<Vec3, 4> corners;
  const Material* material = nullptr;
  const CoverageMask* caption = nullptr;
  std::array<float, 4> caption_box{0, 0, 1, 1};
  Color caption_color = Color::black();
  float alpha = 1;
};

// Draws the piece in true perspective: every pixel's line of sight meets the piece's plane,
// and the picture is sampled there (bilinear), so a tipped card is not skewed as an affine
// stretch would. Edges are anti-aliased by the pixel's distance to them; a glow adds a soft
// halo outside the edges and lightens the inside. Nothing is drawn outside `clip`.
void draw_piece(PixelView view, const PixelRect& clip, const CameraModel& camera,
                const FrameOnSurface& frame, const PieceDraw& piece);

// The same piece sampled and mixed in floats throughout: slower, the look `draw_piece` is held
// to within 2 levels per channel.
void draw_piece_reference(PixelView view, const PixelRect& clip, const CameraModel& camera,
                          const FrameOnSurface& frame, const PieceDraw& piece);

}  // namespace engine
