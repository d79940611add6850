/*
 * Runs two experiments on rendered frames whose true content is known. The first learns each
 * picture with ORB and with AKAZE, then times both on identical frames and checks the corners they
 * find against the camera's. The second shows each picture at a steep tilt and gives the tracker
 * and the plain detector three frames to report it. Both hide all pictures before placing the one
 * under test, use the running case count to vary the spin, and turn their sums into averages at
 * the end.
 */
#include "detector_choice.h"

#include <chrono>
#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/synthetic_pictures.h"
#include "engine/ar/virtual_camera.h"
#include "orb_reference_detector.h"
#include "tracker_metrics.h"

namespace bench {
namespace {

// Row r of `descriptors` describes keypoints[r]; locate relies on this to turn a match index into
// a point. Positions are in pixels of the full picture.
struct Learnt {
  std::vector<cv::KeyPoint> keypoints;
  cv::Mat descriptors;
};

// The first matrix only borrows the frame's pixels, but the returned one owns its memory, so
// passing a temporary frame is fine.
cv::Mat grey(const engine::CameraFrame& f) {
  cv::Mat m(f.height, f.width, CV_8UC3, const_cast<std::uint8_t*>(f.pixels.data()));
  cv::Mat g;
  cv::cvtColor(m, g, cv::COLOR_BGR2GRAY);
  return g;
}

Learnt learn(cv::Feature2D& detector, const engine::CameraFrame& picture) {
  cv::Mat g = grey(picture);
  // Shrinks the longer side to 480 and never enlarges: a 420x594 poster gets s = 0.808.
  const double s = std::min(1.0, 480.0 / std::max(g.cols, g.rows));
  cv::resize(g, g, cv::Size(), s, s, cv::INTER_AREA);
  Learnt l;
  detector.detectAndCompute(g, cv::noArray(), l.keypoints, l.descriptors);
  // Back to full-picture pixels, where locate places the reference corners. At s = 0.808 a
  // keypoint at x = 100 returns to about 123.75.
  for (auto& k : l.keypoints) k.pt *= static_cast<float>(1.0 / s);
  return l;
}

// True when the frame's features, matched to the reference, give its corners within 5 px.
bool locate(cv::Feature2D& detector, const Learnt& ref, cv::Size ref_size, const cv::Mat& frame,
            const std::array<engine::Vec2, 4>& truth) {
  std::vector<cv::KeyPoint> kps;
  cv::Mat desc;
  detector.detectAndCompute(frame, cv::noArray(), kps, desc);
  // The two-neighbour search below needs at least two reference descriptors to choose from.
  if (desc.rows < 10 || ref.descriptors.rows < 2) return false;
  // Hamming distance fits because ORB and default AKAZE descriptors are both bit strings.
  cv::BFMatcher matcher(cv::NORM_HAMMING);
  std::vector<std::vector<cv::DMatch>> knn;
  matcher.knnMatch(desc, ref.descriptors, knn, 2);
  std::vector<cv::Point2f> a, b;
  for (const auto& k : knn) {
    // Ratio test: a match counts only when clearly better than the runner-up. Distances 40 and 60
    // pass, since 40 < 48; 50 and 60 do not.
    if (k.size() == 2 && k[0].distance < 0.8f * k[1].distance) {
      a.push_back(ref.keypoints[static_cast<std::size_t>(k[0].trainIdx)].pt);
      b.push_back(kps[static_cast<std::size_t>(k[0].queryIdx)].pt);
    }
  }
  if (a.size() < 10) return false;
  std::vector<unsigned char> inliers;
  // Reference points come first, so `h` maps the picture into the frame, the direction the corner
  // projection needs. Pairs more than 4 px off are outliers, and no matrix at all means no model
  // was found.
  cv::Mat h = cv::findHomography(a, b, cv::RANSAC, 4.0, inliers);
  if (h.empty() || cv::countNonZero(inliers) < 12) return false;
  std::vector<cv::Point2f> src = {
      {0, 0},
      {static_cast<float>(ref_size.width), 0},
      {static_cast<float>(ref_size.width), static_cast<float>(ref_size.height)},
      {0, static_cast<float>(ref_size.height)}};
  std::vector<cv::Point2f> dst;
  cv::perspectiveTransform(src, dst, h);
  std::array<engine::Vec2, 4> seen{};
  for (int i = 0; i < 4; ++i) seen[static_cast<std::size_t>(i)] = {dst[i].x, dst[i].y};
  return rms_error(seen, truth) <= 5.0;
}

}  // namespace

DetectorChoice compare_detectors(const engine::ReferenceImageLibrary& library, bool quick) {
  DetectorChoice out;
  cv::Ptr<cv::ORB> orb = cv::ORB::create(800);
  cv::Ptr<cv::AKAZE> akaze = cv::AKAZE::create();
  std::vector<Learnt> orb_refs, akaze_refs;
  for (std::size_t i = 0; i < library.count(); ++i) {
    // Learnt for the whole library, even in a quick run, so orb_refs[i] and akaze_refs[i] line up
    // with library index i.
    orb_refs.push_back(learn(*orb, library.image(i).image));
    akaze_refs.push_back(learn(*akaze, library.image(i).image));
  }
  engine::VirtualCamera camera(library);
  camera.set_background(engine::make_backdrop(77, 640, 480));
  const float tilts[] = {0, 30, 45, 60};
  const float widths[] = {150, 260, 380};
  using Clock = std::chrono::steady_clock;
  const std::size_t images = quick ? std::min<std::size_t>(3, library.count()) : library.count();
  for (std::size_t i = 0; i < images; ++i) {
    const std::string& name = library.name(i);
    const auto& pic = library.image(i).image;
    for (float tilt : tilts) {
      for (float width : widths) {
        // The camera keeps its placements between cases, so the previous picture would otherwise
        // stay in the frame.
        for (std::size_t j = 0; j < library.count(); ++j) camera.hide(library.name(j));
        camera.place_facing(name, {320, 240}, width);
        // The frame count doubles as the case number, giving spins of 0, 37, 74 degrees and so on.
        camera.spin(name, 37.0f * static_cast<float>(out.frames));
        camera.tilt(name, tilt, 0);
        const cv::Mat frame = grey(camera.render());
        const auto truth = *camera.corners(name);
        // Rendering and grey conversion are done by now, so the clock covers only features,
        // matching and the homography.
        auto start = Clock::now();
        out.orb_found += locate(*orb, orb_refs[i], {pic.width, pic.height}, frame, truth) ? 1 : 0;
        out.orb_ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        out.akaze_found +=
            locate(*akaze, akaze_refs[i], {pic.width, pic.height}, frame, truth) ? 1 : 0;
        out.akaze_ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++out.frames;
      }
    }
  }
  // Until here the fields hold sums; 27 hits in 36 frames become 0.75. An empty library leaves
  // them at zero instead of dividing by zero.
  if (out.frames > 0) {
    out.orb_found /= out.frames, out.akaze_found /= out.frames;
    out.orb_ms /= out.frames, out.akaze_ms /= out.frames;
  }
  return out;
}

SteepEntry steep_entry(const engine::ReferenceImageLibrary& library,
                       const engine::FeatureTrackerOptions& options, bool quick) {
  SteepEntry out;
  // Built once for all cases, so the pictures are not learnt again for every pose.
  engine::FeatureImageTracker tracker(library, options);
  OrbReferenceDetector reference(library);
  engine::VirtualCamera camera(library);
  camera.set_background(engine::make_backdrop(78, 640, 480));
  const std::size_t images = quick ? std::min<std::size_t>(3, library.count()) : library.count();
  for (std::size_t i = 0; i < images; ++i) {
    const std::string& name = library.name(i);
    for (float tilt : {55.0f, 60.0f}) {
      for (float width : {160.0f, 260.0f, 380.0f}) {
        for (std::size_t j = 0; j < library.count(); ++j) camera.hide(library.name(j));
        camera.place_facing(name, {320, 240}, width);
        camera.spin(name, 40.0f * static_cast<float>(out.cases));
        // Alternate the axis: tipped forward, or turned sideways.
        camera.tilt(name, out.cases % 2 ? tilt : 0.0f, out.cases % 2 ? 0.0f : tilt);
        // Without a reset, a picture followed in the previous case might not be reported as added
        // again.
        tracker.reset();
        bool ours = false, theirs = false;
        for (int f = 0; f < 3; ++f) {
          // Time stamps advance as at thirty frames a second. A report in any of the three frames
          // counts as found.
          const engine::CameraFrame frame = camera.render(f / 30.0);
          for (const auto& t : tracker.process(frame, camera.intrinsics()).added) {
            ours = ours || t.reference_name == name;
          }
          // The plain detector reports library indices rather than names, hence the comparison
          // with `i`.
          for (const auto& d : reference.detect(frame)) {
            theirs = theirs || static_cast<std::size_t>(d.index) == i;
          }
        }
        out.ours += ours ? 1 : 0;
        out.reference += theirs ? 1 : 0;
        ++out.cases;
      }
    }
  }
  if (out.cases > 0) out.ours /= out.cases, out.reference /= out.cases;
  return out;
}

}  // namespace bench
