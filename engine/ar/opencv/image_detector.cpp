#include "engine/ar/opencv/image_detector.h"

#include <algorithm>
#include <numeric>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/keypoint_grid.h"
#include "engine/ar/opencv/plane_geometry.h"

namespace engine::cvx {
namespace {

constexpr double kRansacPixels = 4.0;  // at detection resolution
constexpr double kMinRoughArea = 200.0;
// Frame features are chosen from many times as many candidates, spread over the frame. The
// candidates are the corners of the whole frame ranked by strength, so with only a few times
// as many, a busy scene's corners fill the list and a pale or finely grained picture in it
// keeps almost none, however many of its own the spreading would grant it. Ten times as many
// found the suite's pictures as well, but missed one of the game's pictures among a thousand
// references, where the vote needs every feature of the picture it can get.
constexpr int kCandidatesPerFeature = 30;
constexpr int kFeaturesPerVoter = 2;
constexpr int kNearFlowLevels = 1;

// A first pose from matched features (reference -> detection frame, then working frame): a
// homography when the matches support one; a picture with little texture yields few matches,
// often bunched in one part of it, from which a homography can swing wildly while a turn,
// scale and shift (two points suffice) still puts the picture about right for the fine
// alignment to take over.
bool rough_pose(const std::vector<cv::Point2f>& ref_pts, const std::vector<cv::Point2f>& frame_pts,
                cv::Size picture, cv::Size working, double reduce, int min_inliers,
                cv::Matx33d& pose) {
  const cv::Matx33d to_working = scale_matrix(1.0 / reduce, 1.0 / reduce);
  std::vector<unsigned char> inliers;
  cv::Mat h =
      cv::findHomography(ref_pts, frame_pts, cv::RANSAC, kRansacPixels, inliers, 1000, 0.995);
  if (!h.empty() && std::accumulate(inliers.begin(), inliers.end(), 0) >= min_inliers) {
    pose = to_working * cv::Matx33d(h);
    if (plausible(project_corners(pose, picture), working, kMinRoughArea)) return true;
  }
  cv::Mat a = cv::estimateAffinePartial2D(ref_pts, frame_pts, inliers, cv::RANSAC, kRansacPixels,
                                          1000, 0.995);
  if (a.empty() || std::accumulate(inliers.begin(), inliers.end(), 0) < min_inliers) return false;
  const cv::Matx23d s(a);
  pose = to_working * cv::Matx33d(s(0, 0), s(0, 1), s(0, 2), s(1, 0), s(1, 1), s(1, 2), 0, 0, 1);
  return plausible(project_corners(pose, picture), working, kMinRoughArea);
}

}  // namespace

ImageDetector::ImageDetector(const std::vector<ReferenceModel>& models,
                             const FeatureTrackerOptions& options)
    : models_(models), options_(options), features_(8, 1.2f, 19, 19, 12) {
  index_.build(models);
}

std::vector<Detection> ImageDetector::detect(const FrameView& frame,
                                             const std::vector<bool>& wanted, const cv::Mat& mask) {
  std::vector<Detection> found;
  if (index_.empty() || frame.gray.empty()) return found;
  const int longest = std::max(frame.gray.cols, frame.gray.rows);
  const double reduce = std::min(1.0, static_cast<double>(options_.detect_max_side) / longest);
  cv::Mat image = frame.gray, look = mask;
  if (reduce < 1.0) {
    cv::resize(frame.gray, image, cv::Size(), reduce, reduce, cv::INTER_AREA);
    if (!mask.empty()) cv::resize(mask, look, image.size(), 0, 0, cv::INTER_NEAREST);
  }
  // Feature count follows the frame's area, so small frames are searched as densely as large
  // ones but no more.
  const double area_share = static_cast<double>(image.total()) / (640.0 * 480.0);
  const int budget = std::clamp(static_cast<int>(options_.frame_features * area_share), 300,
                                options_.frame_features);
  std::vector<cv::KeyPoint> keypoints = features_.find(image, look, budget * kCandidatesPerFeature);
  cv::Mat descriptors;
  // A search with parts of the frame left out (the pictures already tracked there) looks for
  // the pictures the searches so far missed: often small or pale beside a busy scene, so that a
  // coarse cell it shares with the scene gives all its features to the scene. Finer cells keep
  // its share. A search of the whole frame keeps coarse cells: their leftover goes to the
  // strongest corners wherever they are, which a picture seen steeply, its corners bunched into
  // few cells, needs.
  keypoints = spread_over_grid(std::move(keypoints), image.size(), budget, !look.empty());
  features_.describe(keypoints, descriptors);
  if (keypoints.size() < static_cast<std::size_t>(options_.min_matches)) return found;

  // A large library is voted on by half the features, spread as widely: its pictures still
  // stand out by far, at half the cost of the vote.
  cv::Mat voters;
  if (index_.votes()) {
    std::vector<cv::KeyPoint> spots = keypoints;
    for (std::size_t i = 0; i < spots.size(); ++i) spots[i].class_id = static_cast<int>(i);
    spots = spread_over_grid(std::move(spots), image.size(), budget / kFeaturesPerVoter);
    for (const auto& k : spots) voters.push_back(descriptors.row(k.class_id));
  }
  const auto matches = index_.match(descriptors, options_.ratio_test, wanted, voters);
  std::vector<int> order;
  for (int m = 0; m < static_cast<int>(matches.size()); ++m) {
    if (m < static_cast<int>(wanted.size()) && !wanted[static_cast<std::size_t>(m)]) continue;
    if (static_cast<int>(matches[static_cast<std::size_t>(m)].size()) >= options_.min_matches) {
      order.push_back(m);
    }
  }
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return matches[static_cast<std::size_t>(a)].size() >
           matches[static_cast<std::size_t>(b)].size();
  });
  if (static_cast<int>(order.size()) > options_.max_candidates_per_pass) {
    order.resize(static_cast<std::size_t>(options_.max_candidates_per_pass));
  }

  for (int m : order) {
    const ReferenceModel& model = models_[static_cast<std::size_t>(m)];
    std::vector<cv::Point2f> ref_pts, frame_pts;
    for (const auto& match : matches[static_cast<std::size_t>(m)]) {
      ref_pts.push_back(match.ref_pt);
      frame_pts.push_back(keypoints[static_cast<std::size_t>(match.frame_index)].pt);
    }
    cv::Matx33d guess;
    if (!rough_pose(ref_pts, frame_pts, model.size, frame.size(), reduce,
                    options_.min_detection_inliers, guess)) {
      continue;
    }
    // Two rounds: the first closes most of the gap left by the features' coarse positions.
    AlignResult fit = align_to_reference(model, guess, frame, options_.min_inliers);
    // A finely grained picture flattens out on the coarse levels of the flow's pyramid, where
    // the flow then wanders off; features put the guess within a few pixels, which the finest
    // level alone can close.
    if (!fit.ok) {
      fit = align_to_reference(model, guess, frame, options_.min_inliers, kNearFlowLevels);
    }
    if (!fit.ok) continue;
    AlignResult again = align_to_reference(model, fit.h, frame, options_.min_inliers);
    if (again.ok) fit = std::move(again);
    if (fit.correlation < options_.min_correlation) continue;
    found.push_back({m, std::move(fit)});
  }
  return found;
}

}  // namespace engine::cvx
