// Pictures with little texture, like many photographs: detail in one part, calm elsewhere.

#include <cmath>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "ar_test_pictures.h"
#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/virtual_camera.h"

namespace {

using engine::CameraFrame;
using engine::TrackingState;

// A dim, soft print: a busy picture faded to a fifth of its contrast and darkened, sharp only
// in its top-left part and smooth everywhere else.
CameraFrame calm_picture(unsigned seed) {
  CameraFrame pic = engine::make_textured_picture(seed, 300, 420);
  cv::Mat m(pic.height, pic.width, CV_8UC3, pic.pixels.data());
  cv::Mat soft;
  cv::GaussianBlur(m, soft, cv::Size(0, 0), 5.0);
  m(cv::Rect(0, 0, 150, 190)).copyTo(soft(cv::Rect(0, 0, 150, 190)));
  soft.convertTo(m, CV_8UC3, 0.35, 25);
  return pic;
}

class CalmPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = new engine::ReferenceImageLibrary;
    library_->add({"calm", 0.3f, calm_picture(5)});
    library_->add({"busy", 0.3f, engine::make_textured_picture(9, 300, 420)});
  }
  static void TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
  }
  void SetUp() override {
    tracker_ = std::make_unique<engine::FeatureImageTracker>(*library_);
    camera_ = std::make_unique<engine::VirtualCamera>(*library_);
    camera_->set_background(engine::make_backdrop(21, 640, 480));
  }
  static engine::ReferenceImageLibrary* library_;
  std::unique_ptr<engine::FeatureImageTracker> tracker_;
  std::unique_ptr<engine::VirtualCamera> camera_;
};

engine::ReferenceImageLibrary* CalmPictureTest::library_ = nullptr;

// Found at first sight from the few features of its detailed part, then held within a few
// pixels while a light band (a sheet, a sleeve) covers its middle, calm part and detail alike,
// or while a thumb grows over the detailed corner and only the calm part is left to hold it.
TEST_F(CalmPictureTest, IsFoundFromItsDetailedPartAndHeldWhilePartOfItIsCovered) {
  struct Case {
    const char* what;
    // The cover at step f, in the picture's own unit coordinates (left, top, right, bottom).
    cv::Rect2f (*cover)(float f);
  };
  const Case cases[] = {
      {"band over the middle",
       [](float f) {
         const float share = 0.2f + 0.025f * f;  // a fifth of the height to nearly two fifths
         return cv::Rect2f(-0.2f, 0.45f - 0.5f * share, 1.4f, share);
       }},
      {"thumb over the detailed corner",
       [](float f) { return cv::Rect2f(-0.2f, -0.2f, 0.6f + 0.02f * f, 0.55f + 0.02f * f); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    camera_->place_facing("calm", {320, 240}, 230);
    camera_->spin("calm", 12);
    CameraFrame frame = camera_->render();
    ar_test::add_noise(frame, 2.0, 300u);
    auto r = tracker_->process(frame, camera_->intrinsics());
    ASSERT_EQ(r.added.size(), 1u);
    EXPECT_LT(ar_test::corner_error(r.added[0], *camera_->corners("calm")), 3.0);
    for (int f = 0; f < 8; ++f) {
      camera_->drag("calm", {0, 0}, {3, 1});
      const auto c = *camera_->corners("calm");
      const auto at = [&](float u, float v) {
        const engine::Vec2 top = c[0] + (c[1] - c[0]) * u;
        const engine::Vec2 bottom = c[3] + (c[2] - c[3]) * u;
        return top + (bottom - top) * v;
      };
      const cv::Rect2f hid = k.cover(static_cast<float>(f));
      frame = camera_->render();
      ar_test::cover(frame,
                     {at(hid.x, hid.y), at(hid.x + hid.width, hid.y),
                      at(hid.x + hid.width, hid.y + hid.height), at(hid.x, hid.y + hid.height)});
      ar_test::add_noise(frame, 2.0, 310u + static_cast<unsigned>(f));
      r = tracker_->process(frame, camera_->intrinsics());
      ASSERT_EQ(r.updated.size(), 1u) << "frame " << f;
      EXPECT_EQ(r.updated[0].state, TrackingState::Tracking) << "frame " << f;
      EXPECT_LT(ar_test::corner_error(r.updated[0], c), 5.0) << "frame " << f;
    }
  }
}

}  // namespace
