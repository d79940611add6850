/*
 * Builds the poster scan scene: a full-screen camera picture, one hidden-name marker per poster
 * laid over it, and the overlay with title, hint and exit button. The picture library goes into
 * the camera feed first. The feed's tracker then supplies the list from which the markers are
 * made, and the same tracker is handed to the code controller. The scan controller is joined to
 * the code controller and the UI by plain pointers between components of this one scene.
 */
#include <string>

#include "engine/ar/camera_feed.h"
#include "engine/ar/reference_image_library.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound_manager_struct.h"
#include "games/poster_route/ar_tracking_code_controller.h"
#include "games/poster_route/image_tracking.h"
#include "games/poster_route/poster_marker.h"
#include "games/poster_route/poster_outline.h"
#include "games/poster_route/poster_room.h"
#include "games/poster_route/totem_scan_controller.h"
#include "games/poster_route/totem_scan_ui.h"
#include "scenes/camera_overlay.h"
#include "scenes/poster_route_screen.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

constexpr int kPosters = 8;
constexpr float kPosterWidth = 0.6f;  // metres: an A1 café poster

// The eight generated posters, named by their numbers as the scan reads them.
engine::ReferenceImageLibrary poster_library() {
  // Without a platform there are no resources to resolve, so the library comes back empty and the
  // screen is still built, just without markers.
  engine::ReferenceImageLibrary library;
  if (!engine::Platform::exists()) return library;
  for (int i = 1; i <= kPosters; ++i) {
    const std::string path = "posters/" + std::to_string(i) + ".png";
    const auto file = engine::Platform::current().resources().resolve(path);
    // A picture that can't be found or added is logged and skipped; the loop goes on, so one
    // missing file costs one poster and not the whole scan.
    if (!file || !library.add_file(file->string(), kPosterWidth))
      engine::log::error("poster scan: the picture " + path +
                         " is missing; that poster cannot be scanned");
  }
  return library;
}

}  // namespace

void build_poster_scan_screen(engine::Scene& scene) {
  engine::SceneObject& canvas = make_canvas(scene, "TotemScanCanvas");
  engine::RectTransform& backdrop = make_stretched(canvas, "Backdrop");
  add_image(backdrop.object(), style::kNightTop).catches_touches = false;

  engine::RectTransform& view = make_stretched(canvas, "CameraView");
  view.object().add_component<engine::RawImage>();
  auto& feed = view.object().add_component<engine::CameraFeed>();
  // The feed has to be opened before the tracker's library is read below, and before
  // virtual_scene() picks the hint text.
  feed.open({poster_library(), MakePosterRoom()});
  engine::ImageTracker& tracker = feed.tracker();

  // One marker per poster: an outline in copper with the poster's number, drawn over the
  // picture where the tracker sees it.
  auto& tracking = view.object().add_component<ImageTracking>();
  // Walks the tracker's library instead of counting to kPosters, so a poster whose file did not
  // resolve gets no marker.
  for (std::size_t i = 0; i < tracker.reference_library().count(); ++i) {
    const std::string name = tracker.reference_library().name(i);
    engine::RectTransform& marker =
        make_rect(view.object(), "Marker-" + name, {0, 0}, {}, {100, 140});
    auto& outline = marker.object().add_component<PosterOutline>();
    outline.width = 8;
    outline.lineColor = style::kPrimary;
    make_badge(marker.object(), "Number", name, style::kPrimary, {0.5f, 1.0f}, {0, 40}, 96);
    auto& place = marker.object().add_component<PosterMarker>();
    place.feed = &feed;
    // The library's own name is the key that ties this marker to its picture; the badge shows the
    // same text.
    place.imageName = name;
    const auto& reference = tracker.reference_library().image(i);
    place.physicalWidth = reference.physical_width;
    place.physicalHeight = reference.physical_height();
    tracking.ObjectsToPlace.push_back(&marker.object());
  }

  engine::SceneObject& content = make_safe_content(canvas);
  engine::Button& exit = make_camera_overlay(
      content, feed, "ESCANEAR PÔSTER",
      feed.virtual_scene() ? "Arraste para olhar em volta; a roda do mouse aproxima."
                           : "Aponte a câmera para o pôster.",
      128);

  // The controllers get their pointers after add_component has returned, so their constructors
  // can't use them yet.
  auto& codes = canvas.add_component<ArTrackingCodeController>();
  codes.imageTracker = &tracker;
  auto& ui = canvas.add_component<TotemScanUI>();
  ui.exitButton = &exit;
  auto& controller = canvas.add_component<TotemScanController>();
  controller.arTrackingCodeController = &codes;
  controller.totemScanUI = &ui;
}

}  // namespace scenes
