#include "games/poster_route/poster_marker.h"

#include "engine/ar/camera_feed.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

void PosterMarker::on_late_update() {
  auto* rect = object().get_component<engine::RectTransform>();
  if (!feed || !feed->pipeline() || !rect) return;
  const engine::CameraPipeline& camera = *feed->pipeline();
  const engine::Vec3 p = object().world_position();
  if (p.z <= 0.01f) return;
  const auto& k = camera.intrinsics();
  // The view's rectangle is the whole camera picture, scaled to cover the screen.
  const engine::Vec2 view = rect->parent_size();
  const float sx = view.x / static_cast<float>(camera.frame_width());
  const float sy = view.y / static_cast<float>(camera.frame_height());
  const float px = k.fx * p.x / p.z + k.cx;
  const float py = k.fy * p.y / p.z + k.cy;
  rect->anchor_min = rect->anchor_max = {0, 0};
  rect->pivot = {0.5f, 0.5f};
  rect->anchored_position = {px * sx, view.y - py * sy};
  rect->size_delta = {k.fx * physicalWidth / p.z * sx, k.fy * physicalHeight / p.z * sy};
}
