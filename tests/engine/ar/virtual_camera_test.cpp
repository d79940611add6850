/*
 * Pins down the geometry and drawing of the virtual camera by placing generated posters and
 * reading back their projected corners, visible share and rendered pixels. The mouse helpers are
 * applied one after another to the same image, so each expected value builds on the pose left by
 * the step before. Other tests use these corners as ground truth, which is why they are checked
 * here against numbers worked out by hand.
 */
#include "engine/ar/virtual_camera.h"

#include <gtest/gtest.h>

#include "ar_test_pictures.h"
#include "engine/log/log_capture.h"

namespace {

using engine::Vec2;
using engine::VirtualCamera;

void expect_near(Vec2 a, Vec2 b, float tolerance = 1e-2f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(VirtualCamera, FacingPlacementSpansTheRequestedWidthAroundItsCentre) {
  VirtualCamera camera(ar_test::poster_library(2));
  ASSERT_TRUE(camera.place_facing("1", {300, 200}, 150));
  // Corners run clockwise from the top left, so 0 and 2 are opposite. The left edge is 300 - 75 =
  // 225 and the top edge 200 - 105 = 95.
  const auto c = *camera.corners("1");
  expect_near(c[0], {225, 95});  // 300 x 420 picture: 150 px wide, 210 px high
  expect_near(c[2], {375, 305});
  // Depth is inversely proportional to the requested width: 150 px gives 1.6, and 300 px would
  // give 0.8.
  EXPECT_NEAR(camera.image_pose("1")->position.z, 600.0f * 0.4f / 150.0f, 1e-4);
  EXPECT_FALSE(camera.corners("2").has_value());
}

TEST(VirtualCamera, MouseHelpersMoveTheImageAsTheyPromise) {
  VirtualCamera camera(ar_test::poster_library(1));
  camera.place_facing("1", {320, 240}, 100);
  // The drag is (+30, -20), which takes the centre to (350, 220). At 100 x 140 px the top-left
  // corner is then (300, 150).
  camera.drag("1", {320, 240}, {350, 220});
  expect_near(camera.corners("1")->at(0), {300, 150});

  camera.push("1", 2.0f);  // twice as near: twice as big, same centre
  const auto c = *camera.corners("1");
  EXPECT_NEAR(c[1].x - c[0].x, 200, 1e-2);
  expect_near((c[0] + c[2]) * 0.5f, {350, 220});

  camera.spin("1", 90);  // clockwise on screen: the top-left corner goes to the top right
  const auto s = *camera.corners("1");
  // Before the turn this corner lies (-100, -140) from the centre; a clockwise quarter turn makes
  // that (140, -100), about (490, 120) on screen.
  EXPECT_GT(s[0].x, 350);
  EXPECT_LT(s[0].y, 220);

  camera.tilt("1", 0, 60);  // tipped about its vertical axis: half as wide on screen
  const auto t = *camera.corners("1");
  // The spin left this edge upright on screen, so its length is measured and not its extent in x.
  // The cosine of 60 degrees gives about 100 px; the limit of 120 leaves room for perspective.
  EXPECT_LT((t[1] - t[0]).length(), 0.6f * 200);
}

TEST(VirtualCamera, PicksTheTopmostImageUnderThePointer) {
  VirtualCamera camera(ar_test::poster_library(2));
  camera.place_facing("1", {300, 240}, 200);
  camera.place_facing("2", {360, 240}, 200);
  // Image 1 covers x 200 to 400 and image 2 covers 260 to 460. Both contain 330, where the later
  // placement wins; 210 lies in image 1 alone.
  EXPECT_EQ(camera.image_at({330, 240}), "2");
  EXPECT_EQ(camera.image_at({210, 240}), "1");
  EXPECT_FALSE(camera.image_at({10, 10}).has_value());
  // Only the strip from 200 to 260 stays uncovered, 60 of 200 px or about 0.3.
  EXPECT_LT(camera.visible_share("1"), 0.5f);
  EXPECT_FLOAT_EQ(camera.visible_share("2"), 1.0f);
  camera.show("1");  // brought to the front
  EXPECT_EQ(camera.image_at({330, 240}), "1");
  camera.hide("1");
  EXPECT_EQ(camera.image_at({210, 240}), std::nullopt);
}

TEST(VirtualCamera, DrawsTheImageOverTheBackdrop) {
  VirtualCamera camera(ar_test::poster_library(1));
  engine::CameraFrame grey;
  grey.width = 32, grey.height = 24;
  grey.format = engine::PixelFormat::Gray8;
  grey.pixels.assign(32 * 24, 7);
  camera.set_background(grey);
  const auto empty = camera.render(1.5);
  EXPECT_EQ(empty.width, 640);
  EXPECT_EQ(empty.height, 480);
  EXPECT_EQ(empty.format, engine::PixelFormat::Bgr8);
  EXPECT_DOUBLE_EQ(empty.timestamp, 1.5);
  // Three bytes per pixel, rows of 640: this is the first byte of pixel (320, 240). The 32 x 24
  // grey backdrop has been stretched to the frame and its value kept.
  EXPECT_EQ(empty.pixels[(240 * 640 + 320) * 3], 7);

  camera.place_facing("1", {320, 240}, 300);
  const auto shown = camera.render();
  const auto& pic = camera.library().image(0).image;
  // The middle of the frame shows the middle of the picture.
  const std::size_t at = (240u * 640u + 320u) * 3u;
  // The integer halves may miss the rendered sample point by a pixel, which the tolerance of 40
  // below absorbs.
  const std::size_t src = ((pic.height / 2u) * pic.width + pic.width / 2u) * 3u;
  EXPECT_NEAR(shown.pixels[at], pic.pixels[src], 40);
}

TEST(VirtualCamera, UnknownNamesAndBadArgumentsAreRefused) {
  VirtualCamera camera(ar_test::poster_library(1));
  engine::log::LogCapture log;
  EXPECT_FALSE(camera.set_image_pose("9", {}));
  EXPECT_FALSE(camera.place_facing("9", {0, 0}, 100));
  EXPECT_FALSE(camera.drag("9", {0, 0}, {1, 1}));
  EXPECT_FALSE(camera.place_facing("1", {0, 0}, 0));
  camera.place_facing("1", {320, 240}, 100);
  EXPECT_FALSE(camera.push("1", 0.0f));
  // Five calls were refused but three warnings are expected, so a refusal doesn't always log.
  EXPECT_EQ(log.count(engine::log::Level::Warning), 3);
  // Behind the camera: nothing to draw, no corners.
  engine::ImagePose behind;
  behind.position = {0, 0, -1};
  camera.set_image_pose("1", behind);
  EXPECT_FALSE(camera.corners("1").has_value());
  EXPECT_EQ(camera.render().width, 640);
}

}  // namespace
