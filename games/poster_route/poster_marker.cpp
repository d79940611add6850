/*
 * Checks on each late update whether the poster is among the tracker's present trackables, shows
 * or hides the children to match, and projects the object's pose into canvas units. The result
 * goes two ways: centre and size into this object's own rectangle, and the four corners into its
 * PosterOutline, if it has one. shown_ mirrors the state last given to the children; it starts
 * true, so the first frame without the poster hides them.
 */
#include "games/poster_route/poster_marker.h"

#include <algorithm>

#include "engine/ar/camera_feed.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/space/camera_model.h"
#include "engine/ui/rect_transform.h"
#include "games/poster_route/poster_outline.h"

void PosterMarker::on_wake() {
  if (imageName.empty())
    engine::log::error("PosterMarker on " + object().name() +
                       ": no reference image named; the marker is never drawn");
}

bool PosterMarker::SeenNow() const {
  const std::vector<engine::TrackedImage> now = feed->pipeline()->trackables();
  return std::any_of(now.begin(), now.end(), [this](const engine::TrackedImage& image) {
    return image.reference_name == imageName;
  });
}

void PosterMarker::Show(bool shown) {
  // This stands before the early return so that the outline is cleared even when shown_ is already
  // false.
  if (auto* outline = object().get_component<PosterOutline>(); outline && !shown)
    outline->placed = false;
  if (shown == shown_) return;
  shown_ = shown;
  for (const auto& child : object().children()) child->set_active(shown);
}

void PosterMarker::on_late_update() {
  auto* rect = object().get_component<engine::RectTransform>();
  auto* view = feed ? feed->object().get_component<engine::RectTransform>() : nullptr;
  if (!feed || !feed->pipeline() || !rect || !view) return;
  Show(SeenNow());
  if (!shown_) return;
  const engine::CameraPipeline& pipeline = *feed->pipeline();
  const engine::CameraModel camera = engine::CameraModel::for_frame(
      pipeline.intrinsics(), pipeline.frame_width(), pipeline.frame_height());
  const engine::Vec3 p = object().world_position();
  const auto centre = camera.project(p);
  if (!centre) {
    Show(false);  // behind the lens
    return;
  }
  // The rectangle (which places the number's badge) sits on the poster's centre, sized as
  // the poster would be facing the lens; the outline follows its whole pose.
  const engine::Rect shown = view->canvas_rect();
  const engine::Vec2 at = feed->from_frame(*centre);
  // Size in the frame is focal length times metres over depth: with fx 500, a width of 0.6 m at 2
  // m spans 150 pixels. The minus sign steps up the frame, whose rows run down, and subtracting
  // the centre turns the mapped point into a size.
  const engine::Vec2 span =
      feed->from_frame(*centre + engine::Vec2{camera.intrinsics.fx * physicalWidth / p.z,
                                              -camera.intrinsics.fy * physicalHeight / p.z}) -
      at;
  // With both anchors at the view's origin corner, the position is simply the centre measured from
  // that corner.
  rect->anchor_min = rect->anchor_max = {0, 0};
  rect->pivot = {0.5f, 0.5f};
  rect->anchored_position = {at.x - shown.x, at.y - shown.y};
  rect->size_delta = span;

  auto* outline = object().get_component<PosterOutline>();
  if (!outline) return;
  const float hx = physicalWidth * 0.5f, hy = physicalHeight * 0.5f;
  const engine::Quat q = object().world_rotation();
  // The order matches PosterOutline's corners, top-left first; y runs down in camera space, so -hy
  // is the top edge.
  const engine::Vec3 local[4] = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
  outline->placed = true;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto pixel = camera.project(p + q.rotate(local[i]));
    // One corner that cannot be projected drops the whole outline, while the rectangle set above
    // stays in place.
    if (!pixel) {
      outline->placed = false;
      return;
    }
    outline->corners[i] = feed->from_frame(*pixel);
  }
}
