// The detector's own corner finder and describer must give exactly what OpenCV's ORB gives
// with the same settings: reference pictures are learnt with ORB, and a frame feature whose bits
// differ matches nothing.

#include "engine/ar/opencv/orb_features.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/synthetic_pictures.h"

namespace {

using engine::cvx::OrbFeatures;

// The frame is taken by value because the Mat header needs writable pixels and only borrows them.
// The grey image gets storage of its own from cvtColor, so it outlives the frame.
cv::Mat gray_of(engine::CameraFrame frame) {
  cv::Mat rgb(frame.height, frame.width, CV_8UC3, frame.pixels.data());
  cv::Mat gray;
  cv::cvtColor(rgb, gray, cv::COLOR_RGB2GRAY);
  return gray;
}

// A scene with a picture in it: clutter, flat areas and fine texture.
cv::Mat scene(unsigned seed, cv::Size size) {
  cv::Mat gray = gray_of(engine::make_backdrop(seed, size.width, size.height));
  cv::Mat picture =
      gray_of(engine::make_textured_picture(seed + 1, size.width / 3, size.height / 2));
  // The region has the picture's exact size, so copyTo writes into the backdrop instead of
  // allocating a new image. In a 640x480 scene a 213x240 picture lands at (160, 96), well inside.
  picture.copyTo(gray(cv::Rect(size.width / 4, size.height / 5, picture.cols, picture.rows)));
  return gray;
}

// Floats are compared exactly, since the two detectors must agree to the last bit. The name of the
// first differing field is returned, so the failed assertion says what went wrong.
std::string differs(const cv::KeyPoint& a, const cv::KeyPoint& b) {
  if (a.pt != b.pt) return "position";
  if (a.response != b.response) return "response";
  if (a.octave != b.octave) return "level";
  if (a.size != b.size) return "size";
  if (a.angle != b.angle) return "angle";
  return "";
}

struct Case {
  const char* name;
  cv::Size size;
  int corners;  // few enough that levels are cut to their share, or more than any frame has
  bool masked;
};

TEST(OrbFeatures, SameCornersAndBitsAsTheLibrary) {
  const Case cases[] = {
      {"all corners of a frame", {640, 480}, 24000, false},
      {"strongest few per level", {640, 480}, 400, false},
      {"odd size", {333, 251}, 3000, false},
      {"masked out where a picture is tracked", {640, 480}, 24000, true},
      {"masked and cut to share", {480, 360}, 500, true},
  };
  unsigned seed = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const cv::Mat image = scene(seed += 7, c.size);
    cv::Mat mask;
    if (c.masked) {
      mask = cv::Mat(c.size, CV_8U, cv::Scalar(255));
      const std::vector<cv::Point> hole = {{c.size.width / 5, c.size.height / 6},
                                           {c.size.width * 3 / 5, c.size.height / 4},
                                           {c.size.width / 2, c.size.height * 4 / 5},
                                           {c.size.width / 6, c.size.height * 2 / 3}};
      cv::fillConvexPoly(mask, hole, 0);
    }
    // These settings and the ones given to OrbFeatures below must change together: 8 levels, scale
    // 1.2, border and patch 19, corner threshold 12. ORB takes the corner limit here, while
    // OrbFeatures takes it with each find.
    cv::Ptr<cv::ORB> orb =
        cv::ORB::create(c.corners, 1.2f, 8, 19, 0, 2, cv::ORB::HARRIS_SCORE, 19, 12);
    OrbFeatures ours(8, 1.2f, 19, 19, 12);

    std::vector<cv::KeyPoint> theirs;
    orb->detect(image, theirs, mask);
    std::vector<cv::KeyPoint> found = ours.find(image, mask, c.corners);
    ASSERT_EQ(found.size(), theirs.size());
    // Guards against two nearly empty lists agreeing and the case proving nothing.
    ASSERT_GT(found.size(), 100u);
    for (std::size_t i = 0; i < found.size(); ++i) {
      cv::KeyPoint k = found[i];
      k.angle = theirs[i].angle;  // oriented only when described
      ASSERT_EQ(differs(k, theirs[i]), "") << "corner " << i;
    }
    if (c.masked) {
      for (const auto& k : found) {
        ASSERT_NE(mask.at<std::uint8_t>(cvRound(k.pt.y), cvRound(k.pt.x)), 0);
      }
    }

    // A caller describes a pick of them, in its own order.
    std::vector<cv::KeyPoint> pick_theirs, pick_ours;
    // The test comes before the decrement, so the unsigned index reaches 0 without wrapping. Every
    // third corner is taken, last first: from 101 corners the pick is 99, 96, down to 0.
    for (std::size_t i = found.size(); i-- > 0;) {
      if (i % 3 != 0) continue;
      pick_theirs.push_back(theirs[i]);
      pick_ours.push_back(found[i]);
    }
    cv::Mat bits_theirs, bits_ours;
    orb->compute(image, pick_theirs, bits_theirs);
    // No image is passed, so describe depends on the find made above for this same image. Both
    // describers may alter the list they are given, as ORB drops points it cannot describe, which
    // is why the sizes are compared again afterwards.
    ours.describe(pick_ours, bits_ours);
    ASSERT_EQ(pick_ours.size(), pick_theirs.size());
    for (std::size_t i = 0; i < pick_ours.size(); ++i) {
      // The angle is compared for real this time: the picks were copied from found, without the
      // borrowed angle, so describe must have filled it in.
      ASSERT_EQ(differs(pick_ours[i], pick_theirs[i]), "") << "described corner " << i;
    }
    ASSERT_EQ(bits_ours.rows, bits_theirs.rows);
    ASSERT_EQ(bits_ours.cols, bits_theirs.cols);
    for (int r = 0; r < bits_ours.rows; ++r) {
      ASSERT_EQ(std::memcmp(bits_ours.ptr(r), bits_theirs.ptr(r), 32), 0) << "descriptor " << r;
    }
  }
}

TEST(OrbFeatures, BlankOrWrongImagesGiveNoCorners) {
  OrbFeatures ours(8, 1.2f, 19, 19, 12);
  EXPECT_TRUE(ours.find(cv::Mat(), cv::Mat(), 500).empty());
  EXPECT_TRUE(
      ours.find(cv::Mat(120, 160, CV_8UC3, cv::Scalar(9, 80, 200)), cv::Mat(), 500).empty());
  // A flat image has the right type but no corners, unlike the three-channel one above, which has
  // the wrong type.
  EXPECT_TRUE(ours.find(cv::Mat(120, 160, CV_8U, cv::Scalar(128)), cv::Mat(), 500).empty());
  std::vector<cv::KeyPoint> none;
  cv::Mat bits;
  ours.describe(none, bits);
  EXPECT_EQ(bits.rows, 0);
}

}  // namespace
