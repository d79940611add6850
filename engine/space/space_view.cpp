#include "engine/space/space_view.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/space/flat_piece.h"
#include "engine/space/piece_raster.h"

namespace engine {

std::array<float, 4> SpaceView::caption_box(const FlatPiece& piece, const CoverageMask& mask) {
  // The line is as tall as asked, unless that would run it past the piece's sides.
  float h = std::clamp(piece.captionHeight, 0.05f, 1.0f);
  const float aspect =
      static_cast<float>(mask.width) / static_cast<float>(std::max(mask.height, 1));
  const float piece_aspect = piece.width / std::max(piece.height, 1e-6f);
  float w = h * aspect / piece_aspect;
  if (w > 0.92f) {
    h *= 0.92f / w;
    w = 0.92f;
  }
  return {0.5f - w * 0.5f, 0.5f - h * 0.5f, 0.5f + w * 0.5f, 0.5f + h * 0.5f};
}

void SpaceView::paint(const PaintContext& context) const {
  Scene* scene = object().scene();
  if (!scene || camera.width <= 0 || camera.height <= 0) return;
  std::vector<FlatPiece*> pieces;
  for (const auto& root : scene->roots()) root->collect_components_in_children(pieces);
  std::erase_if(pieces, [](const FlatPiece* p) { return !p->is_active_and_enabled(); });
  std::vector<std::pair<float, FlatPiece*>> order;
  order.reserve(pieces.size());
  for (FlatPiece* p : pieces) order.emplace_back(p->object().world_position().z, p);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });

  FrameOnSurface frame;
  frame.x0 = context.x0;
  frame.y0 = context.y0;
  frame.scale_x = (context.x1 - context.x0) / static_cast<float>(camera.width);
  frame.scale_y = (context.y1 - context.y0) / static_cast<float>(camera.height);
  for (const auto& [depth, piece] : order) {
    PieceDraw draw;
    draw.corners = piece->world_corners();
    draw.material = &piece->drawn_material();
    draw.alpha = context.alpha;
    if (const CoverageMask* mask = piece->caption_mask(context.fonts)) {
      draw.caption = mask;
      draw.caption_box = caption_box(*piece, *mask);
      draw.caption_color = piece->captionColor;
    }
    draw_piece(context.view, context.clip, camera, frame, draw);
  }
}

}  // namespace engine
