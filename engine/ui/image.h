#pragma once

#include <memory>
#include <optional>

#include "engine/media/texture_handle.h"
#include "engine/ui/graphic.h"

namespace engine {

// A rectangle of flat colour or a texture (tinted by `color`), optionally with rounded,
// anti-aliased corners and an outline. A texture that cannot be decoded leaves the fill out
// (a blank box would look like content); the outline is still drawn.
class Image : public Graphic {
 public:
  TextureHandle texture;  // none: flat colour; decoded when the image is first seen
  float corner_radius = 0;
  // When outline_width > 0, an outline of that width is drawn inside the edge in
  // outline_color, over the fill (a fill with alpha 0 gives an outline alone).
  float outline_width = 0;
  Color outline_color = Color::white();
  // Keep the texture's aspect inside the rectangle instead of stretching it.
  bool preserve_aspect = false;
  // A vertical gradient: `color` at the top edge, this at the bottom (flat fills only).
  std::optional<Color> gradient_bottom;
  // A ring instead of a rectangle when arc_thickness > 0: the circle inscribed in the
  // rectangle, from arc_start_degrees (0 = right, counter-clockwise) over arc_sweep_degrees.
  // A spinner turns by moving arc_start_degrees.
  float arc_thickness = 0;
  float arc_start_degrees = 0;
  float arc_sweep_degrees = 360;
};

}  // namespace engine
