/*
 * Tests a room with pictures on its walls, in which the viewer turns and walks. The room holds the
 * view and the camera does the projection: face, look and zoom change only the room, and stage
 * must then be called to carry the view over to a camera before corners are read. The last test
 * runs the whole chain, from rendered room through the camera pipeline to the real tracker.
 */
#include "engine/ar/virtual_room.h"

#include <gtest/gtest.h>

#include "ar_test_pictures.h"
#include "engine/ar/camera_pipeline.h"
#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/virtual_camera.h"
#include "engine/ar/virtual_scene_source.h"

namespace {

using engine::VirtualCamera;
using engine::VirtualRoom;

// One picture on each of the four walls, 2 m away.
std::shared_ptr<VirtualRoom> four_walls() {
  // Each entry starts with a name, the direction of the wall in degrees and its distance in
  // metres.
  return std::make_shared<VirtualRoom>(std::vector<VirtualRoom::Hanging>{
      {"1", 0, 2.0f}, {"2", 90, 2.0f}, {"3", 180, 2.0f}, {"4", -90, 2.0f, 0.3f}});
}

// Length of the top edge in pixels. The picture must have corners, that is, be placed in front of
// the camera, as the optional is read unchecked.
float width_on_screen(const VirtualCamera& camera, const std::string& name) {
  const auto c = *camera.corners(name);
  return (c[1] - c[0]).length();
}

TEST(VirtualRoom, FacingAPictureCentresItAndLeavesTheOthersOutOfView) {
  auto room = four_walls();
  VirtualCamera camera(ar_test::poster_library(4), room->frame_width(), room->frame_height());
  for (const char* name : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(room->face(name));
    room->stage(camera);
    const auto c = *camera.corners(name);
    const auto centre = (c[0] + c[2]) * 0.5f;
    // The middle of the frame: half of its 480 px width, and 320 down.
    EXPECT_NEAR(centre.x, 240.0f, 2.0f);
    EXPECT_NEAR(centre.y, 320.0f, 2.0f);
    EXPECT_NEAR(c[0].y, c[1].y, 0.5f);  // squarely facing: the top edge is level
    EXPECT_GT(camera.visible_share(name), 0.99f);
    for (const char* other : {"1", "2", "3", "4"})
      if (std::string(other) != name) {
        EXPECT_LT(camera.visible_share(other), 0.01f) << other;
      }
  }
  EXPECT_FALSE(room->face("9"));
}

TEST(VirtualRoom, DraggingTurnsTheViewAndTheWheelWalksCloserUpToTheWall) {
  auto room = four_walls();
  VirtualCamera camera(ar_test::poster_library(4), room->frame_width(), room->frame_height());
  room->face("1");
  room->stage(camera);
  const float far = width_on_screen(camera, "1");
  // Pulling the room to the left brings what is on the right into view.
  room->look({-90.0f / VirtualRoom::kDegreesPerUnit, 0});
  // A drag of -90 / kDegreesPerUnit units turns the view by +90 degrees, so leftward drags raise
  // the yaw.
  EXPECT_NEAR(room->view().yaw_degrees, 90.0f, 1e-3);
  room->look({0, 1000});
  // Dragging far down stops at the pitch limit and does not tip the view over.
  EXPECT_FLOAT_EQ(room->view().pitch_degrees, -VirtualRoom::kMaxPitch);
  // Undoes the turns above; without it the walk would not head straight for picture 1.
  room->face("1");
  room->zoom(4);
  room->stage(camera);
  // Width on screen is inversely proportional to distance, so halving the distance doubles it.
  EXPECT_NEAR(width_on_screen(camera, "1"), far * 2.0f, 1.0f);  // 2 m -> 1 m
  room->zoom(100);
  EXPECT_LT(room->view().walked, 2.0f);  // never through the wall
  room->zoom(-100);
  EXPECT_FLOAT_EQ(room->view().walked, 0.0f);
}

TEST(VirtualRoom, TheRealTrackerFindsTheFacedPictureInTheRenderedFrames) {
  auto room = four_walls();
  // The scene source and the tracker get the same library, so the names drawn and the names
  // recognised agree.
  auto library = ar_test::poster_library(4);
  auto pipeline = engine::CameraPipeline::synchronous(
      std::make_unique<engine::VirtualSceneSource>(library, room),
      std::make_unique<engine::FeatureImageTracker>(library));
  room->face("2");
  room->zoom(3);
  std::vector<std::string> seen;
  pipeline->subscribe([&](const engine::TrackedImagesChanged& r) {
    for (const auto& i : r.added) seen.push_back(i.reference_name);
  });
  // Polling stops at the first sighting, with three frames as the limit, so a tracker that finds
  // nothing fails the check below and doesn't hang.
  for (int f = 0; f < 3 && seen.empty(); ++f) pipeline->poll();
  EXPECT_EQ(seen, std::vector<std::string>{"2"});
  ASSERT_NE(pipeline->picture(), nullptr);
  EXPECT_EQ(pipeline->picture()->width, 480);
}

}  // namespace
