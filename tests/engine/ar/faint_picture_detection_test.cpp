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

// Found at first sight within a few pixels, small or large, turned or tipped, among prints that
// outshine it; and a scene without it stays empty.
TEST(FaintPictureDetection, PaleFinelyGrainedPictureIsFoundAmongBusyPrints) {
  engine::ReferenceImageLibrary library;
  // Pale: grain and knots within about a tenth of the grey range.
  library.add({"grain", 0.3f, ar_test::grain_picture(3, {200, 8, 30})});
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
    camera.set_background(ar_test::cluttered_scene(40u + static_cast<unsigned>(seed)));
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
  camera.set_background(ar_test::cluttered_scene(77u));
  camera.hide("grain");
  camera.hide("busy");
  CameraFrame frame = camera.render();
  ar_test::add_noise(frame, 2.0, 990u);
  EXPECT_TRUE(tracker.process(frame, camera.intrinsics()).added.empty());
}

}  // namespace
