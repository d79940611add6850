// The camera picture's cover fit, which the camera view, the pieces over it and the pointer all
// go through: the picture covers the box without distortion, centred, and a point maps back.
#include <gtest/gtest.h>

#include <utility>

#include "engine/ar/picture_fit.h"

namespace engine {
namespace {

struct FitCase {
  const char* name;
  Vec2 box, frame;
  float scale;
  Vec2 origin;
};

TEST(PictureFit, CoversTheBoxCentredAndMapsBack) {
  const FitCase cases[] = {
      {"same shape", {1080, 1920}, {480, 853.333f}, 2.25f, {0, 0}},
      {"wider picture: sides cut", {1080, 1920}, {480, 640}, 3, {-180, 0}},
      {"taller picture: top and bottom cut", {1080, 1440}, {480, 854}, 2.25f, {0, -240.75f}},
      {"smaller box", {100, 100}, {640, 480}, 100.0f / 480, {-16.6667f, 0}},
  };
  for (const FitCase& c : cases) {
    const PictureFit fit = PictureFit::cover(c.box, c.frame);
    EXPECT_NEAR(fit.scale, c.scale, 1e-4f) << c.name;
    EXPECT_NEAR(fit.origin.x, c.origin.x, 1e-3f) << c.name;
    EXPECT_NEAR(fit.origin.y, c.origin.y, 1e-3f) << c.name;
    // The frame's centre is the box's, and its far corner as far past the box as its near one.
    const Vec2 centre = fit.to_box(c.frame * 0.5f);
    EXPECT_NEAR(centre.x, c.box.x * 0.5f, 1e-3f) << c.name;
    EXPECT_NEAR(centre.y, c.box.y * 0.5f, 1e-3f) << c.name;
    const Vec2 back = fit.to_frame(fit.to_box({37, 211}));
    EXPECT_NEAR(back.x, 37, 1e-3f) << c.name;
    EXPECT_NEAR(back.y, 211, 1e-3f) << c.name;
  }
}

TEST(PictureFit, NothingFitsAnEmptyBoxOrFrame) {
  for (const auto& [box, frame] : {std::pair<Vec2, Vec2>{{0, 100}, {640, 480}},
                                   {{100, 100}, {0, 480}},
                                   {{100, -1}, {640, 480}}}) {
    const PictureFit fit = PictureFit::cover(box, frame);
    EXPECT_EQ(fit.scale, 0);
    EXPECT_EQ(fit.to_frame({50, 50}), Vec2{});
  }
}

}  // namespace
}  // namespace engine
