/*
 * Picks a body on press and moves it with the pointer at constant depth. The gap between the
 * body's centre and the hit point is noted at the start and added to every later hit, so the body
 * does not jump. Hits come from on_plane, which needs the view found in on_wake.
 */
#include "games/cafe/cup_holder_dragger.h"

#include <cmath>

#include "engine/ar/picture_fit.h"
#include "engine/core/scene_object.h"
#include "engine/space/flat_piece.h"
#include "engine/space/space_view.h"
#include "engine/ui/rect_transform.h"

void CupHolderDragger::on_wake() {
  view_ = object().get_component<engine::SpaceView>();
  if (view_) view_->catches_touches = true;
}

engine::Vec3 CupHolderDragger::on_plane(engine::Vec2 p, float depth) const {
  auto* rect = object().get_component<engine::RectTransform>();
  if (!view_ || !rect) return {};
  const engine::CameraModel camera = view_->current_camera();
  const engine::Rect r = rect->canvas_rect();
  // Through the fit the view draws the holders by, whatever the window's shape.
  const engine::PictureFit fit = engine::PictureFit::cover(
      {r.width, r.height}, {static_cast<float>(camera.width), static_cast<float>(camera.height)});
  if (fit.scale <= 0) return {};
  // Canvas y grows upwards and frame y downwards, so y is measured from the rect's top edge.
  // Scaling by depth reaches the plane because the ray is taken to have a z of 1.
  return camera.ray(fit.to_frame({p.x - r.x, r.y + r.height - p.y})) * depth;
}

void CupHolderDragger::on_begin_drag(const engine::PointerEvent& event) {
  held_ = nullptr;
  // The nearest body under the press takes it.
  float nearest = INFINITY;
  for (engine::FlatPiece* body : bodies) {
    if (!body || !body->is_active_and_enabled()) continue;
    const engine::Vec3 centre = body->object().world_position();
    const engine::Vec3 hit = on_plane(event.press_position, centre.z);
    const engine::Vec3 local = body->object().world_to_local(hit);
    if (std::fabs(local.x) > body->width * 0.5f || std::fabs(local.y) > body->height * 0.5f)
      continue;
    // Strictly nearer wins, so of two bodies at equal depth the earlier in the list is held.
    if (centre.z < nearest) {
      nearest = centre.z;
      held_ = body;
      offset_ = centre - hit;
    }
  }
  // The pointer may already have moved on from the press position, so the body catches up at once.
  on_drag(event);
}

void CupHolderDragger::on_drag(const engine::PointerEvent& event) {
  if (!held_) return;
  const float depth = held_->object().world_position().z;
  held_->object().set_world_position(on_plane(event.position, depth) + offset_);
}

void CupHolderDragger::on_end_drag(const engine::PointerEvent&) {
  held_ = nullptr;
}
