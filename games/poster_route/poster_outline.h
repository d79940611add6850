#pragma once

#include <array>

#include "engine/core/vec2.h"
#include "engine/render/painted_graphic.h"

// A poster's border as the camera sees it: a quadrilateral through the poster's four corners
// (canvas units; top-left, top-right, bottom-right, bottom-left), so it turns and tips with
// the poster instead of staying an upright box. Its object's rectangle only carries the
// canvas-to-surface scale; the corners may lie outside it.
class PosterOutline : public engine::PaintedGraphic {
 public:
  std::array<engine::Vec2, 4> corners{};
  bool placed = false;  // no corners yet (or the poster is behind the lens): nothing is drawn
  float width = 8;      // canvas units
  engine::Color lineColor = engine::Color::white();

  void paint(const engine::PaintContext& context) const override;
};
