/*
 * Maps the corners from canvas units to the surface, using the ratio of the paint box to the
 * rectangle's canvas size, and draws the border through them.
 */
#include "games/poster_route/poster_outline.h"

#include "engine/render/quad_outline.h"
#include "engine/ui/rect_transform.h"

void PosterOutline::paint(const engine::PaintContext& context) const {
  const engine::RectTransform* rect = rect_transform();
  if (!placed || !rect) return;
  const engine::Rect r = rect->canvas_rect();
  // An empty rectangle gives no scale to divide by.
  if (r.width <= 0 || r.height <= 0) return;
  // The context's box is this rectangle on the surface: canvas y runs up, surface rows down.
  const float sx = (context.x1 - context.x0) / r.width;
  const float sy = (context.y1 - context.y0) / r.height;
  // A corner at r.y lands on y1 and one at r.y + r.height on y0, which flips the vertical axis.
  std::array<engine::Vec2, 4> on_surface{};
  for (std::size_t i = 0; i < 4; ++i)
    on_surface[i] = {context.x0 + (corners[i].x - r.x) * sx,
                     context.y1 - (corners[i].y - r.y) * sy};
  // The line width follows the horizontal scale: 8 canvas units at an sx of 2 are drawn 16 wide.
  engine::draw_quad_outline(context.view, context.clip, on_surface, width * sx, lineColor,
                            context.alpha);
}
