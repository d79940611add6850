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

// Beside pictures already tracked, whose areas the search leaves out, a small pale one is still
// found within a few frames: the busy scene around it must not take the whole search.
TEST(FaintPictureDetection, SmallPalePictureIsFoundBesideTrackedOnes) {
  engine::ReferenceImageLibrary library;
  library.add({"grain", 0.3f, ar_test::grain_picture(5, {200, 8, 30})});
  for (int k = 0; k < 3; ++k) {
    library.add({"busy" + std::to_string(k), 0.3f,
                 engine::make_textured_picture(21u + 7u * static_cast<unsigned>(k), 300, 420)});
  }
  const char* names[] = {"grain", "busy0", "busy1", "busy2"};
  const engine::Vec2 spots[] = {{170, 125}, {470, 125}, {170, 355}, {470, 355}};
  const float spins[] = {12, -8, 20, -15};
  engine::FeatureImageTracker tracker(library);
  engine::VirtualCamera camera(library);
  // A busy print fills the view: strong corners all round the pale picture.
  camera.set_background(engine::make_textured_picture(5, 640, 480));
  int grain_found_at = -1;
  constexpr int kFrames = 8;
  for (int f = 0; f < kFrames && grain_found_at < 0; ++f) {
    for (int k = 0; k < 4; ++k) {
      // Under a tenth of the frame each, drifting a little as in a hand.
      camera.place_facing(names[k], {spots[k].x + 2.0f * f, spots[k].y - 1.5f * f},
                          k == 0 ? 120.0f : 140.0f);
      camera.spin(names[k], spins[k]);
      camera.tilt(names[k], 10, 0);
    }
    CameraFrame frame = camera.render();
    ar_test::add_noise(frame, 2.0, 700u + static_cast<unsigned>(f));
    const auto r = tracker.process(frame, camera.intrinsics());
    for (const auto& t : r.added) {
      if (t.reference_name != "grain") continue;
      grain_found_at = f;
      EXPECT_LT(ar_test::corner_error(t, *camera.corners("grain")), 3.0);
    }
  }
  EXPECT_GE(grain_found_at, 0) << "the pale picture was not found in " << kFrames << " frames";
}
