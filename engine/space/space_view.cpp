/*
 * Draws the scene's enabled flat pieces over the camera picture, back to front. `paint` settles
 * the camera model first, then gathers and sorts the pieces, maps the camera frame onto the box
 * being painted, and hands each piece to `draw_piece` with its caption placed by `caption_box`.
 */
#include "engine/space/space_view.h"

#include <algorithm>
#include <vector>

#include "engine/ar/camera_feed.h"
#include "engine/ar/picture_fit.h"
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
  // Turns a height in piece units into a width in piece units, since both run 0..1 whatever the
  // piece's shape.
  const float piece_aspect = piece.width / std::max(piece.height, 1e-6f);
  float w = h * aspect / piece_aspect;
  // Shrinks both sides by the same factor, so the text keeps its proportions. With `h` 0.5, mask
  // aspect 8 and piece aspect 2, `w` is 2, so `h` becomes 0.23 and `w` 0.92.
  if (w > 0.92f) {
    h *= 0.92f / w;
    w = 0.92f;
  }
  return {0.5f - w * 0.5f, 0.5f - h * 0.5f, 0.5f + w * 0.5f, 0.5f + h * 0.5f};
}

CameraModel SpaceView::current_camera() const {
  // A feed that has no pipeline yet falls back to the view's own `camera`.
  const CameraPipeline* pipeline = feed ? feed->pipeline() : nullptr;
  if (!pipeline) return camera;
  return CameraModel::for_frame(pipeline->intrinsics(), pipeline->frame_width(),
                                pipeline->frame_height());
}

void SpaceView::paint(const PaintContext& context) const {
  // Hides the member of the same name, so the size check, the fit and the drawing all use one
  // model.
  const CameraModel camera = current_camera();
  Scene* scene = object().scene();
  if (!scene || camera.width <= 0 || camera.height <= 0) return;
  std::vector<FlatPiece*> pieces;
  for (const auto& root : scene->roots()) root->collect_components_in_children(pieces);
  std::erase_if(pieces, [](const FlatPiece* p) { return !p->is_active_and_enabled(); });
  std::vector<std::pair<float, FlatPiece*>> order;
  order.reserve(pieces.size());
  for (FlatPiece* p : pieces) order.emplace_back(p->object().world_position().z, p);
  // Larger z is drawn first and nearer pieces paint over it. The sort is stable, so pieces at
  // equal z keep the order they were collected in.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });

  // The frame lies in the box as the camera picture is shown.
  const PictureFit fit =
      PictureFit::cover({context.x1 - context.x0, context.y1 - context.y0},
                        {static_cast<float>(camera.width), static_cast<float>(camera.height)});
  if (fit.scale <= 0) return;
  // One scale serves both axes, so the frame is not stretched.
  const FrameOnSurface frame{context.x0 + fit.origin.x, context.y0 + fit.origin.y, fit.scale,
                             fit.scale};
  for (const auto& [depth, piece] : order) {
    PieceDraw draw;
    draw.corners = piece->world_corners();
    draw.material = &piece->drawn_material();
    draw.alpha = context.alpha;
    // Without a mask, `draw.caption` stays null and the piece is drawn plain.
    if (const CoverageMask* mask = piece->caption_mask(context.fonts)) {
      draw.caption = mask;
      draw.caption_box = caption_box(*piece, *mask);
      draw.caption_color = piece->captionColor;
    }
    draw_piece(context.view, context.clip, camera, frame, draw);
  }
}

}  // namespace engine
