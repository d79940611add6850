/*
 * Finds library pictures in a single frame by ORB matching alone and returns where their four
 * corners land. The constructor learns keypoints and descriptors per picture, and detect matches a
 * frame's descriptors against those models in library order, so Found::index is the library index.
 * Both use one ORB object, whose feature limit is 500 while learning and 800 afterwards. No result
 * is kept between calls to detect.
 */
#include "orb_reference_detector.h"

#include <algorithm>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/hamming_matcher.h"

namespace bench {
namespace {

// A single-channel frame comes back as a view onto its own pixels, so the result must not outlive
// the frame or be written to; a Bgr8 frame is converted into new memory.
cv::Mat gray_of(const engine::CameraFrame& f) {
  cv::Mat m(f.height, f.width, f.format == engine::PixelFormat::Bgr8 ? CV_8UC3 : CV_8UC1,
            const_cast<std::uint8_t*>(f.pixels.data()));
  if (m.channels() == 1) return m;
  cv::Mat g;
  cv::cvtColor(m, g, cv::COLOR_BGR2GRAY);
  return g;
}

}  // namespace

OrbReferenceDetector::OrbReferenceDetector(const engine::ReferenceImageLibrary& library) {
  orb_ = cv::ORB::create(500);
  for (std::size_t i = 0; i < library.count(); ++i) {
    Model m;
    cv::Mat g = gray_of(library.image(i).image);
    m.size = g.size();
    // Same reduction as the tracker's learning, so both see references alike.
    const double s = std::min(1.0, 480.0 / std::max(g.cols, g.rows));
    cv::Mat small;
    cv::resize(g, small, cv::Size(), s, s, cv::INTER_AREA);
    orb_->detectAndCompute(small, cv::noArray(), m.keypoints, m.descriptors);
    // Back to full-size coordinates, to agree with m.size: for a 960x720 picture s is 0.5, so a
    // point at (100, 50) becomes (200, 100).
    for (auto& k : m.keypoints) k.pt *= static_cast<float>(1.0 / s);
    models_.push_back(std::move(m));
  }
  orb_->setMaxFeatures(800);  // as many as the tracker takes from a 640x480 frame
}

std::vector<OrbReferenceDetector::Found> OrbReferenceDetector::detect(
    const engine::CameraFrame& frame) {
  std::vector<Found> found;
  cv::Mat g = gray_of(frame);
  std::vector<cv::KeyPoint> kps;
  cv::Mat desc;
  orb_->detectAndCompute(g, cv::noArray(), kps, desc);
  if (desc.rows < 10) return found;
  for (std::size_t i = 0; i < models_.size(); ++i) {
    const Model& m = models_[i];
    if (m.descriptors.rows < 2) continue;
    // Same exhaustive matcher as the tracker's, so the comparison is about method, not about
    // OpenCV's slow Hamming distance.
    const auto knn = engine::cvx::nearest_neighbours(desc, m.descriptors, 2);
    std::vector<cv::Point2f> a, b;
    for (std::size_t q = 0; q < knn.size(); ++q) {
      const auto& k = knn[q];
      if (k[0].index >= 0 && k[1].index >= 0 && k[0].distance < 0.75f * k[1].distance) {
        a.push_back(m.keypoints[static_cast<std::size_t>(k[0].index)].pt);
        b.push_back(kps[q].pt);
      }
    }
    if (a.size() < 10) continue;
    std::vector<unsigned char> inliers;
    cv::Mat h = cv::findHomography(a, b, cv::RANSAC, 5.0, inliers);
    // RANSAC can fit a few chance matches, so at least 10 pairs must agree on the homography.
    if (h.empty() || cv::countNonZero(inliers) < 10) continue;
    std::vector<cv::Point2f> src = {
        {0, 0},
        {static_cast<float>(m.size.width), 0},
        {static_cast<float>(m.size.width), static_cast<float>(m.size.height)},
        {0, static_cast<float>(m.size.height)}};
    std::vector<cv::Point2f> dst;
    cv::perspectiveTransform(src, dst, h);
    Found f{static_cast<int>(i), {}};
    for (int c = 0; c < 4; ++c) f.corners[static_cast<std::size_t>(c)] = {dst[c].x, dst[c].y};
    found.push_back(f);
  }
  return found;
}

}  // namespace bench
