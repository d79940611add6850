#include "engine/ar/opencv/shift_search.h"

#include <gtest/gtest.h>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/cv_convert.h"
#include "engine/ar/opencv/motion_blur.h"
#include "engine/ar/opencv/plane_geometry.h"
#include "engine/ar/synthetic_pictures.h"

namespace {

using engine::cvx::scale_matrix;
using engine::cvx::translation;

engine::cvx::ReferenceModel learn(const engine::ReferenceImage& image) {
  engine::FeatureTrackerOptions options;
  options.learn_tilted_views = false;
  cv::Ptr<cv::ORB> orb =
      cv::ORB::create(options.reference_features, 1.2f, 8, 19, 0, 2, cv::ORB::HARRIS_SCORE, 19, 12);
  return engine::cvx::build_reference_model(image, options, *orb);
}

// The reference drawn through `h` over a backdrop, the whole frame smeared by `streak`.
cv::Mat frame_with(const engine::cvx::ReferenceModel& model, const cv::Matx33d& h,
                   cv::Point2f streak) {
  cv::Mat frame = engine::cvx::to_gray(engine::make_backdrop(17, 640, 480));
  cv::Mat drawn, inside;
  cv::warpPerspective(model.pyramid[0], drawn, h, frame.size());
  cv::warpPerspective(cv::Mat(model.pyramid[0].size(), CV_8U, cv::Scalar(255)), inside, h,
                      frame.size(), cv::INTER_NEAREST);
  drawn.copyTo(frame, inside);
  engine::cvx::smear(frame, streak);
  return frame;
}

// The picture lies `offset` from where the guess puts it, under a streak the search is told
// of: it is found there when within reach, on the level asked for.
TEST(ShiftSearch, FindsASmearedPictureAwayFromTheGuessWithinReach) {
  const engine::cvx::ReferenceModel model =
      learn({"busy", 0.3f, engine::make_textured_picture(9, 300, 420)});
  const cv::Matx33d truth = translation(180, 90) * scale_matrix(0.7, 0.7);
  struct Case {
    cv::Point2f offset, streak;
    float reach;
    int level;
  };
  const Case cases[] = {
      {{26, -9}, {18, 5}, 40, 2},  // a fast move turned back, on the coarse level
      {{-4, 3}, {-12, 9}, 10, 1},  // a few pixels along a long streak, on the half-size level
      {{-15, 12}, {0, 0}, 32, 2},  // no streak at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " streak " << c.streak);
    engine::cvx::FrameView view;
    view.prepare(frame_with(model, truth, c.streak), 1.0);
    const cv::Matx33d guess = translation(-c.offset.x, -c.offset.y) * truth;
    const auto shift = engine::cvx::search_shift(model, guess, view, c.reach, c.streak, c.level);
    ASSERT_TRUE(shift.has_value());
    // Within three quarters of a pixel of the level searched: the flow settles the rest.
    EXPECT_LT(cv::norm(*shift - c.offset), 0.75 * (1 << c.level)) << "found " << *shift;
  }
}

// Nothing is claimed where the frame shows nothing to agree with, nor for a guess the frame
// cannot hold.
TEST(ShiftSearch, ClaimsNoShiftOnAPlainFrameOrForAGuessOutOfTheFrame) {
  const engine::cvx::ReferenceModel model =
      learn({"busy", 0.3f, engine::make_textured_picture(9, 300, 420)});
  engine::cvx::FrameView view;
  view.prepare(cv::Mat(480, 640, CV_8U, cv::Scalar(128)), 1.0);
  const cv::Matx33d guess = translation(180, 90) * scale_matrix(0.7, 0.7);
  EXPECT_FALSE(engine::cvx::search_shift(model, guess, view, 32, {10, 0}, 2).has_value());
  view.prepare(frame_with(model, guess, {}), 1.0);
  EXPECT_FALSE(
      engine::cvx::search_shift(model, translation(900, 0) * guess, view, 32, {}, 2).has_value());
}

}  // namespace
