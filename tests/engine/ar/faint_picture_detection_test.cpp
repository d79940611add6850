// Pictures that are pale and finely grained, like a photograph of bare wood or of grass: they
// have texture all over but little contrast, so in a cluttered scene the scene's own strong
// corners draw the frame's features away from them.

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "ar_test_pictures.h"
#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/virtual_camera.h"

namespace {

using engine::CameraFrame;

// Pale grain drawn along one direction, a few darker streaks and knots, all within about a
// tenth of the grey range.
CameraFrame faint_grain(unsigned seed) {
  constexpr int kWidth = 300, kHeight = 420;
  cv::RNG rng(seed);
  cv::Mat noise(kHeight, kWidth, CV_32F);
  rng.fill(noise, cv::RNG::NORMAL, 0.0, 1.0);
  cv::Mat grain;
  cv::GaussianBlur(noise, grain, cv::Size(0, 0), 0.7, 6.0);  // long along the boards
  cv::Scalar mean, spread;
  cv::meanStdDev(grain, mean, spread);
  grain = (grain - mean[0]) / spread[0];
  cv::Mat knots(kHeight, kWidth, CV_32F, cv::Scalar(0));
  for (int k = 0; k < 40; ++k) {
    const cv::Point c(rng.uniform(0, kWidth), rng.uniform(0, kHeight));
    cv::ellipse(knots, c, cv::Size(rng.uniform(2, 7), rng.uniform(6, 22)), rng.uniform(-20, 20), 0,
                360, cv::Scalar(rng.uniform(0.5, 1.0)), -1, cv::LINE_AA);
  }
  for (int k = 0; k < 6; ++k) {
    const int x = rng.uniform(0, kWidth);
    cv::line(knots, {x, 0}, {x + rng.uniform(-40, 40), kHeight}, cv::Scalar(0.6), 2, cv::LINE_AA);
  }
  cv::GaussianBlur(knots, knots, cv::Size(0, 0), 1.0);
  cv::Mat grey = 200.0 + 8.0 * grain - 30.0 * knots;
  cv::Mat grey8, bgr;
  grey.convertTo(grey8, CV_8U);
  cv::cvtColor(grey8, bgr, cv::COLOR_GRAY2BGR);
  CameraFrame pic;
  pic.width = kWidth;
  pic.height = kHeight;
  pic.pixels.assign(bgr.data, bgr.data + bgr.total() * 3);
  return pic;
}

// A cluttered table: the usual backdrop with a few busy prints of no library lying about.
CameraFrame cluttered_scene(unsigned seed) {
  CameraFrame scene = engine::make_backdrop(seed, 640, 480);
  cv::Mat img(scene.height, scene.width, CV_8UC3, scene.pixels.data());
  const cv::Rect spots[] = {{10, 20, 150, 200}, {470, 250, 160, 210}, {420, 10, 200, 150}};
  for (unsigned d = 0; d < 3; ++d) {
    CameraFrame other =
        engine::make_textured_picture(500 + seed + d, spots[d].width, spots[d].height);
    cv::Mat(other.height, other.width, CV_8UC3, other.pixels.data()).copyTo(img(spots[d]));
  }
  return scene;
}

// Found at first sight within a few pixels, small or large, turned or tipped, among prints that
// outshine it; and a scene without it stays empty.
TEST(FaintPictureDetection, PaleFinelyGrainedPictureIsFoundAmongBusyPrints) {
  engine::ReferenceImageLibrary library;
  library.add({"grain", 0.3f, faint_grain(3)});
  library.add({"busy", 0.3f, engine::make_textured_picture(11, 300, 420)});
  struct Case {
    const char* what;
    float width, spin, tilt;
  };
  const Case cases[] = {
      {"large and square", 220, 10, 0},
      {"smaller and turned", 160, 75, 0},
      {"mid-size and tipped", 170, -25, 30},
  };
  int seed = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine::FeatureImageTracker tracker(library);
    engine::VirtualCamera camera(library);
    camera.set_background(cluttered_scene(40u + static_cast<unsigned>(seed)));
    camera.hide("busy");
    camera.place_facing("grain", {300, 240}, k.width);
    camera.spin("grain", k.spin);
    camera.tilt("grain", k.tilt, 0);
    CameraFrame frame = camera.render();
    ar_test::add_noise(frame, 2.0, 900u + static_cast<unsigned>(seed++));
    const auto r = tracker.process(frame, camera.intrinsics());
    ASSERT_EQ(r.added.size(), 1u);
    EXPECT_EQ(r.added[0].reference_name, "grain");
    EXPECT_LT(ar_test::corner_error(r.added[0], *camera.corners("grain")), 3.0);
  }
  engine::FeatureImageTracker tracker(library);
  engine::VirtualCamera camera(library);
  camera.set_background(cluttered_scene(77u));
  camera.hide("grain");
  camera.hide("busy");
  CameraFrame frame = camera.render();
  ar_test::add_noise(frame, 2.0, 990u);
  EXPECT_TRUE(tracker.process(frame, camera.intrinsics()).added.empty());
}

}  // namespace
