/*
 * Checks the index that narrows a large picture library down to the few worth matching against a
 * frame. A library is learnt once for each of three vote budgets, then rendered frames are turned
 * into ORB descriptors and put to an index built from each set of models. The shown picture must
 * come near the head of the shortlist and collect the most matches. Throughout, a picture's number
 * is its position in the library, in the models, in the wanted flags and in the match lists, so
 * those orders must stay in step.
 */
#include "engine/ar/opencv/feature_index.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/cv_convert.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/virtual_camera.h"

namespace {

using engine::cvx::FeatureIndex;

// More pictures than the detector matches without a vote, so the vote decides what is matched.
constexpr int kPictures = FeatureIndex::kShortlist + 8;

// Picture i is named "p" plus i and drawn from seed 500 + i, so the number in a pose leads to the
// same picture on every run.
engine::ReferenceImageLibrary pictures(int count) {
  engine::ReferenceImageLibrary lib;
  for (int i = 0; i < count; ++i) {
    lib.add({"p" + std::to_string(i), 0.3f,
             engine::make_textured_picture(static_cast<unsigned>(500 + i), 210, 280)});
  }
  return lib;
}

// Makes one model for each image, in library order, so `models[i]` belongs to picture i. Tilted
// views are left out of the learning.
std::vector<engine::cvx::ReferenceModel> learn(const engine::ReferenceImageLibrary& lib,
                                               int vote_features) {
  engine::FeatureTrackerOptions options;
  options.learn_tilted_views = false;
  cv::Ptr<cv::ORB> orb =
      cv::ORB::create(options.reference_features, 1.2f, 8, 19, 0, 2, cv::ORB::HARRIS_SCORE, 19, 12);
  std::vector<engine::cvx::ReferenceModel> models;
  for (std::size_t i = 0; i < lib.count(); ++i) {
    models.push_back(
        engine::cvx::build_reference_model(lib.image(i), options, *orb, vote_features));
  }
  return models;
}

// The frame's features as the detector takes them.
cv::Mat frame_descriptors(const engine::CameraFrame& frame) {
  cv::Ptr<cv::ORB> orb = cv::ORB::create(800, 1.2f, 8, 19, 0, 2, cv::ORB::HARRIS_SCORE, 19, 12);
  std::vector<cv::KeyPoint> keypoints;
  cv::Mat descriptors;
  orb->detectAndCompute(engine::cvx::to_gray(frame), cv::noArray(), keypoints, descriptors);
  return descriptors;
}

struct Pose {
  int picture;
  float cx, cy, width, spin, tilt;
};

// Near and far, turned and tilted, at the frame's edge.
const Pose kPoses[] = {
    {3, 320, 240, 260, 0, 0},
    {11, 300, 250, 150, 40, 0},
    {19, 330, 230, 220, 170, 35},
    {0, 200, 300, 300, -60, 20},
    {kPictures - 1, 480, 180, 180, 90, 45},
};

// Vote descriptors learnt apart, the real budget for this library, and none (each picture then
// votes with all of its own): learnt once, as learning is the slow part.
const int kVoters[] = {FeatureIndex::kMinVoteRowsPerReference,
                       FeatureIndex::vote_features(kPictures, 500), 0};

class FeatureIndexTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = new engine::ReferenceImageLibrary(pictures(kPictures));
    models_ = new std::vector<std::vector<engine::cvx::ReferenceModel>>();
    // One set of models for each entry of `kVoters`, in the same order; the test reads
    // `kVoters[v]` to name the set it is checking.
    for (const int voters : kVoters) models_->push_back(learn(*library_, voters));
  }
  static void TearDownTestSuite() {
    delete models_;
    models_ = nullptr;
    delete library_;
    library_ = nullptr;
  }
  // Places the one picture by its library number, then turns and tilts it. The camera is made anew
  // each time, so no pose carries over to the next shot.
  engine::CameraFrame shot(const Pose& p) const {
    engine::VirtualCamera camera(*library_);
    camera.set_background(engine::make_backdrop(31, 640, 480));
    const std::string& name = library_->name(static_cast<std::size_t>(p.picture));
    camera.place_facing(name, {p.cx, p.cy}, p.width);
    camera.spin(name, p.spin);
    camera.tilt(name, p.tilt, 0);
    return camera.render();
  }
  static engine::ReferenceImageLibrary* library_;
  static std::vector<std::vector<engine::cvx::ReferenceModel>>* models_;
};
engine::ReferenceImageLibrary* FeatureIndexTest::library_ = nullptr;
std::vector<std::vector<engine::cvx::ReferenceModel>>* FeatureIndexTest::models_ = nullptr;

TEST_F(FeatureIndexTest, TheShownPictureIsShortlistedAndMatchedBestInALargeLibrary) {
  std::vector<FeatureIndex> indexes(models_->size());
  for (std::size_t v = 0; v < indexes.size(); ++v) indexes[v].build((*models_)[v]);
  for (const Pose& p : kPoses) {
    const cv::Mat desc = frame_descriptors(shot(p));
    for (std::size_t v = 0; v < indexes.size(); ++v) {
      const std::string what =
          "voters " + std::to_string(kVoters[v]) + ", picture " + std::to_string(p.picture);
      const auto list = indexes[v].shortlist(desc);
      ASSERT_LE(list.size(), static_cast<std::size_t>(FeatureIndex::kShortlist)) << what;
      const auto at = std::find(list.begin(), list.end(), p.picture);
      ASSERT_NE(at, list.end()) << what;
      // Being listed is not enough: the shown picture must stand at position 0, 1 or 2, which
      // leaves room for a couple of chance votes.
      EXPECT_LT(at - list.begin(), 3) << what;

      const auto matches = indexes[v].match(desc, 0.8f);
      const std::size_t shown = matches[static_cast<std::size_t>(p.picture)].size();
      EXPECT_GE(shown, 10u) << what;
      // The comparison is strict, so a rival with as many matches as the shown picture fails too.
      // With 10 matches for the shown one, each other may have 9 at most.
      for (std::size_t m = 0; m < matches.size(); ++m) {
        if (static_cast<int>(m) != p.picture) {
          EXPECT_LT(matches[m].size(), shown) << what;
        }
      }
    }
  }
}

TEST_F(FeatureIndexTest, UnwantedPicturesAreLeftOutOfTheVoteButNotOfASmallLibrary) {
  const Pose& p = kPoses[0];
  const cv::Mat desc = frame_descriptors(shot(p));
  std::vector<bool> wanted(kPictures, true);
  // The picture in the frame is the one struck out, number 3 in this pose. It would otherwise win
  // the vote, so its absence shows that the flag was obeyed.
  wanted[static_cast<std::size_t>(p.picture)] = false;

  FeatureIndex large;
  large.build(models_->front());
  const auto list = large.shortlist(desc, wanted);
  EXPECT_EQ(std::find(list.begin(), list.end(), p.picture), list.end());
  EXPECT_TRUE(large.match(desc, 0.8f, wanted)[static_cast<std::size_t>(p.picture)].empty());

  // A small library is matched whole, in order: a tracked picture still stands as a rival.
  auto models = models_->back();
  models.resize(FeatureIndex::kShortlist);
  models[1] = {};  // unusable: never listed
  FeatureIndex small;
  small.build(models);
  const auto all = small.shortlist(desc, wanted);
  // The order is 0, 2, 3 and so on: only the blanked model 1 is missing. Picture 3 is still there
  // although its flag is false, because no vote is held at this size.
  std::vector<int> expected;
  for (int m = 0; m < FeatureIndex::kShortlist; ++m) {
    if (m != 1) expected.push_back(m);
  }
  EXPECT_EQ(all, expected);
}

}  // namespace
