#include <gtest/gtest.h>

#include <cmath>

#include "engine/ar/camera_feed.h"
#include "engine/ar/camera_pipeline.h"
#include "engine/ar/scripted_image_tracker.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "games/poster_route/image_tracking.h"
#include "games/poster_route/poster_marker.h"
#include "games/poster_route/poster_outline.h"

namespace {

constexpr float kWidth = 0.6f, kHeight = 0.85f;

// The scanning screen's pieces: a camera view fitted to cover the canvas as a 640x480 picture
// is (2560x1920 canvas units, centred), one poster's marker with its outline under it.
struct OutlineScene {
  engine::testing::Harness harness;
  engine::testing::UiDriver ui{harness};
  engine::ScriptedImageTracker* tracker = nullptr;
  PosterOutline* outline = nullptr;
  std::unique_ptr<engine::ScriptedImageTracker> owned;

  OutlineScene() {
    engine::ReferenceImageLibrary library;
    library.add({"1", kWidth, {}});
    owned = std::make_unique<engine::ScriptedImageTracker>(std::move(library));
    tracker = owned.get();
    harness.scenes().register_builder("Outline", [this](engine::Scene& scene) {
      engine::SceneObject& canvas = scene.create_object("Canvas");
      canvas.add_component<engine::RectTransform>();
      canvas.add_component<engine::Canvas>();
      engine::RectTransform& view = engine::add_ui_child(canvas, "CameraView");
      view.anchor_min = view.anchor_max = view.pivot = {0.5f, 0.5f};
      view.size_delta = {2560, 1920};
      auto& feed = view.object().add_component<engine::CameraFeed>();
      feed.set_pipeline(engine::CameraPipeline::synchronous(*tracker));
      auto& tracking = view.object().add_component<ImageTracking>();
      engine::RectTransform& marker = engine::add_ui_child(view.object(), "Marker-1");
      outline = &marker.object().add_component<PosterOutline>();
      outline->lineColor = {0.8f, 0.45f, 0.2f, 1};
      auto& place = marker.object().add_component<PosterMarker>();
      place.feed = &feed;
      place.imageName = "1";
      place.physicalWidth = kWidth;
      place.physicalHeight = kHeight;
      tracking.ObjectsToPlace = {&marker.object()};
    });
    harness.scenes().load_now("Outline", engine::LoadMode::Single);
    harness.advance_frames(1);
  }

  // Whether the outline's copper is drawn at a canvas point.
  bool copper(engine::Vec2 canvas_point) {
    const engine::PixelRect p = ui.renderer().to_pixels({canvas_point.x, canvas_point.y, 0, 0});
    const engine::Rgba8 c = ui.renderer().pixel(p.x0, p.y0);
    return c.r > 150 && c.g > 70 && c.g < 150 && c.b < 90;
  }
  // Just inside the middle of the outline's edge i, where its line is drawn.
  engine::Vec2 inside_edge(std::size_t i) const;

  // Where a camera-space point should be drawn: the lens, then the picture's cover fit.
  engine::Vec2 expected(engine::Vec3 p) const {
    const auto k = engine::CameraIntrinsics::for_frame(640, 480);
    const float px = k.fx * p.x / p.z + k.cx, py = k.fy * p.y / p.z + k.cy;
    return {(1080 - 2560) * 0.5f + px * 4, 1920 - py * 4};
  }
};

float length(engine::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

engine::Vec2 OutlineScene::inside_edge(std::size_t i) const {
  const auto& k = outline->corners;
  const engine::Vec2 mid = (k[0] + k[1] + k[2] + k[3]) * 0.25f;
  const engine::Vec2 edge = (k[i] + k[(i + 1) % 4]) * 0.5f;
  const engine::Vec2 in = mid - edge;
  return edge + in * (4 / length(in));
}

TEST(PosterOutline, TheCornersFollowTheTrackedPosesTurnAndTilt) {
  OutlineScene s;
  const engine::Vec3 centre{0.05f, -0.1f, 1.4f};
  const struct {
    const char* name;
    engine::Quat rotation;
  } cases[] = {
      {"square", {}},
      {"turned 30 degrees in its plane", engine::Quat::axis_angle({0, 0, 1}, 30)},
      {"tipped back 50 degrees", engine::Quat::axis_angle({1, 0, 0}, -50)},
      {"turned and tipped",
       engine::Quat::axis_angle({0, 1, 0}, 35) * engine::Quat::axis_angle({0, 0, 1}, -20)},
  };
  EXPECT_FALSE(s.outline->object().active_self());  // nothing seen yet
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.tracker->show("1", {centre, c.rotation});
    s.harness.advance_frames(2);  // added, then updated with the pose
    ASSERT_TRUE(s.outline->object().active_self());
    ASSERT_TRUE(s.outline->placed);
    const float hx = kWidth / 2, hy = kHeight / 2;
    const engine::Vec3 local[4] = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
      const engine::Vec2 want = s.expected(centre + c.rotation.rotate(local[i]));
      EXPECT_NEAR(s.outline->corners[i].x, want.x, 0.5f) << "corner " << i;
      EXPECT_NEAR(s.outline->corners[i].y, want.y, 0.5f) << "corner " << i;
    }
  }
  // Tipped back, the top edge is farther from the lens and so shorter than the bottom one.
  s.tracker->show("1", {centre, engine::Quat::axis_angle({1, 0, 0}, -50)});
  s.harness.advance_frames(1);
  const auto& k = s.outline->corners;
  EXPECT_LT(length(k[1] - k[0]), 0.95f * length(k[2] - k[3]));
  // Turned in its plane, the top edge climbs (canvas y runs up) at the poster's angle.
  s.tracker->show("1", {centre, engine::Quat::axis_angle({0, 0, 1}, 30)});
  s.harness.advance_frames(1);
  const engine::Vec2 top = k[1] - k[0];
  EXPECT_NEAR(std::atan2(-top.y, top.x) * 180 / 3.14159265f, 30, 0.5f);
}

// The poses are the camera's, so a poster the tracker gave up has no place on the screen any
// more: its last pose would leave a stale outline where the picture no longer is.
TEST(PosterOutline, APosterGivenUpIsNotDrawnUntilItIsSeenAgain) {
  OutlineScene s;
  engine::add_ui_child(s.outline->object(), "Number");
  auto* marker = s.outline->object().get_component<PosterMarker>();
  const engine::ImagePose pose{{0.05f, -0.1f, 1.4f}, {}};
  s.tracker->show("1", pose);
  s.harness.advance_frames(2);
  ASSERT_TRUE(s.outline->placed);
  ASSERT_TRUE(marker->shown());
  const engine::Vec2 seen_at = s.inside_edge(0);
  s.ui.draw();
  ASSERT_TRUE(s.copper(seen_at));

  // Limited for a moment (a blurred frame, a hand over it): still drawn where it was last seen.
  s.tracker->set_state("1", engine::TrackingState::Limited);
  s.harness.advance_frames(1);
  EXPECT_TRUE(s.outline->placed);

  s.tracker->hide("1");
  s.harness.advance_frames(2);
  EXPECT_TRUE(s.outline->object().active_self());  // the placed object stays as it was
  EXPECT_FALSE(s.outline->placed);
  EXPECT_FALSE(marker->shown());
  EXPECT_FALSE(s.outline->object().children().front()->active_self());  // nor its badge
  s.ui.draw();
  EXPECT_FALSE(s.copper(seen_at)) << "the outline is still drawn where the poster was";

  s.tracker->set_state("1", engine::TrackingState::Tracking);
  s.tracker->show("1", pose);
  s.harness.advance_frames(2);
  EXPECT_TRUE(s.outline->placed);
  EXPECT_TRUE(marker->shown());
  EXPECT_TRUE(s.outline->object().children().front()->active_self());
}

TEST(PosterOutline, DrawsTheTurnedQuadrilateralNotAnUprightBox) {
  OutlineScene s;
  const engine::Vec3 centre{0, 0, 1.6f};
  const engine::Quat turned =
      engine::Quat::axis_angle({0, 0, 1}, 25) * engine::Quat::axis_angle({1, 0, 0}, 35);
  s.tracker->show("1", {centre, turned});
  s.harness.advance_frames(2);
  ASSERT_TRUE(s.ui.screenshot(
      engine::testing::UiDriver::screenshot_path("poster_outline_turned_and_tipped.png")));
  const auto& k = s.outline->corners;
  // Just inside each edge's middle the line is drawn; the middle of the poster is not.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(s.copper(s.inside_edge(i))) << "edge " << i;
  EXPECT_FALSE(s.copper((k[0] + k[1] + k[2] + k[3]) * 0.25f));
}

}  // namespace
