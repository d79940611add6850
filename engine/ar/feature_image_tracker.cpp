#include "engine/ar/feature_image_tracker.h"

#include <algorithm>
#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "engine/ar/opencv/cv_convert.h"
#include "engine/ar/opencv/frame_view.h"
#include "engine/ar/opencv/image_detector.h"
#include "engine/ar/opencv/plane_geometry.h"
#include "engine/ar/opencv/plane_pose.h"
#include "engine/ar/opencv/reference_model.h"
#include "engine/ar/opencv/target_track.h"
#include "engine/ar/opencv/template_aligner.h"
#include "engine/log/log.h"

namespace engine {

using cvx::Quad;

namespace {

constexpr float kFlowBackPixels = 1.0f;
constexpr double kExclusiveOverlap = 0.5;
constexpr int kMaskMargin = 8;

// Follows texture points from the previous frame into this one; the homography between the two
// frames predicts where the picture now is, so the fine alignment starts close.
bool predict_by_flow(const std::vector<cv::Mat>& prev_pyr, const std::vector<cv::Mat>& cur_pyr,
                     const std::vector<cv::Point2f>& points, cv::Matx33d& motion) {
  if (prev_pyr.empty() || cur_pyr.empty() || points.size() < 8) return false;
  if (prev_pyr[0].size() != cur_pyr[0].size()) return false;
  const cv::Size win(cvx::FrameView::kFlowWindow, cvx::FrameView::kFlowWindow);
  const cv::TermCriteria stop(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03);
  std::vector<cv::Point2f> to, back;
  std::vector<unsigned char> st1, st2;
  std::vector<float> err;
  cv::calcOpticalFlowPyrLK(prev_pyr, cur_pyr, points, to, st1, err, win,
                           cvx::FrameView::kFlowLevels, stop);
  cv::calcOpticalFlowPyrLK(cur_pyr, prev_pyr, to, back, st2, err, win, cvx::FrameView::kFlowLevels,
                           stop);
  std::vector<cv::Point2f> a, b;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const cv::Point2f d = back[i] - points[i];
    if (st1[i] && st2[i] && d.dot(d) < kFlowBackPixels * kFlowBackPixels) {
      a.push_back(points[i]);
      b.push_back(to[i]);
    }
  }
  if (a.size() < 8) return false;
  cv::Mat h = cv::findHomography(a, b, cv::RANSAC, 3.0);
  if (h.empty()) return false;
  motion = cv::Matx33d(h);
  return true;
}

}  // namespace

struct FeatureImageTracker::Impl {
  std::vector<cvx::ReferenceModel> models;
  std::unique_ptr<cvx::ImageDetector> detector;
  std::vector<cvx::TargetTrack> targets;
  std::vector<cv::Mat> prev_pyr;
  cvx::FrameView view;
  long long frame_counter = 0;
  bool warned_intrinsics = false;
  long long bad_frames = 0;
};

FeatureImageTracker::FeatureImageTracker(ReferenceImageLibrary library,
                                         FeatureTrackerOptions options)
    : library_(std::move(library)), options_(options), impl_(std::make_unique<Impl>()) {
  cv::Ptr<cv::ORB> orb = cv::ORB::create(options_.reference_features, 1.2f, 8, 19, 0, 2,
                                         cv::ORB::HARRIS_SCORE, 19, 12);
  for (std::size_t i = 0; i < library_.count(); ++i) {
    try {
      impl_->models.push_back(cvx::build_reference_model(library_.image(i), options_, *orb));
    } catch (const cv::Exception& e) {
      log::error("image tracker: cannot learn reference \"" + library_.name(i) + "\": " + e.what());
      impl_->models.emplace_back();
      impl_->models.back().name = library_.name(i);
    }
  }
  impl_->detector = std::make_unique<cvx::ImageDetector>(impl_->models, options_);
  impl_->targets.resize(library_.count());
  if (usable_references() == 0 && library_.count() > 0) {
    log::error("image tracker: none of the reference images can be recognised");
  }
}

FeatureImageTracker::~FeatureImageTracker() = default;

std::size_t FeatureImageTracker::usable_references() const {
  return static_cast<std::size_t>(std::count_if(impl_->models.begin(), impl_->models.end(),
                                                [](const auto& m) { return m.usable(); }));
}

void FeatureImageTracker::reset() {
  for (auto& t : impl_->targets) t = {};
  impl_->prev_pyr.clear();
}

std::vector<TrackedImage> FeatureImageTracker::trackables() const {
  std::vector<TrackedImage> out;
  for (const auto& t : impl_->targets) {
    if (t.state != TrackingState::None) out.push_back(t.last);
  }
  return out;
}

TrackedImagesChanged FeatureImageTracker::process(const CameraFrame& frame,
                                                  const CameraIntrinsics& intrinsics) {
  TrackedImagesChanged report;
  Impl& s = *impl_;
  if (!frame.valid()) {
    // Logged sparsely: a broken source would otherwise flood the log at frame rate.
    if (s.bad_frames++ % 300 == 0) {
      log::warning("image tracker: skipped a camera frame whose size and pixels disagree");
    }
    return report;
  }
  CameraIntrinsics k = intrinsics;
  if (!k.valid()) {
    if (!s.warned_intrinsics) {
      log::warning("image tracker: no camera intrinsics given; assuming a plain webcam lens");
      s.warned_intrinsics = true;
    }
    k = CameraIntrinsics::for_frame(frame.width, frame.height);
  }
  try {
    cv::Mat gray = cvx::to_gray(frame);
    const int longest = std::max(gray.cols, gray.rows);
    double to_caller = 1.0;
    if (longest > options_.working_max_side) {
      const double reduce = static_cast<double>(options_.working_max_side) / longest;
      cv::resize(gray, gray, cv::Size(), reduce, reduce, cv::INTER_AREA);
      to_caller = 1.0 / reduce;
    } else if (gray.data == frame.pixels.data()) {
      gray = gray.clone();  // the frame's buffer is not ours to keep
    }
    s.view.prepare(gray, to_caller);
    const std::int64_t frame_index = s.frame_counter++;

    // Follow what was tracked; fall back to limited when the frame no longer confirms it.
    for (std::size_t m = 0; m < s.targets.size(); ++m) {
      cvx::TargetTrack& t = s.targets[m];
      t.found_this_frame = false;
      t.newly_added = false;
      if (t.state == TrackingState::None) continue;
      cv::Matx33d guess = t.h;
      if (t.state == TrackingState::Tracking) {
        s.view.build_flow_pyramid();
        cv::Matx33d motion;
        if (predict_by_flow(s.prev_pyr, s.view.flow_pyr, t.points, motion)) guess = motion * t.h;
      }
      cvx::AlignResult fit =
          cvx::align_to_reference(s.models[m], guess, s.view, options_.min_inliers);
      if ((!fit.ok || fit.correlation < options_.min_correlation) && !(guess == t.h)) {
        fit = cvx::align_to_reference(s.models[m], t.h, s.view, options_.min_inliers);
      }
      if (fit.ok && fit.correlation >= options_.min_correlation) {
        t.h = fit.h;
        t.correlation = fit.correlation;
        t.points = std::move(fit.frame_points);
        t.state = TrackingState::Tracking;
        t.lost_frames = 0;
        t.found_this_frame = true;
      } else {
        t.state = TrackingState::Limited;
        t.points.clear();
        ++t.lost_frames;
      }
    }

    // Two pictures cannot lie in the same place: keep the one that agrees better.
    for (std::size_t a = 0; a < s.targets.size(); ++a) {
      for (std::size_t b = a + 1; b < s.targets.size(); ++b) {
        cvx::TargetTrack& ta = s.targets[a];
        cvx::TargetTrack& tb = s.targets[b];
        if (!ta.found_this_frame || !tb.found_this_frame) continue;
        const Quad qa = cvx::project_corners(ta.h, s.models[a].size);
        const Quad qb = cvx::project_corners(tb.h, s.models[b].size);
        if (std::max(cvx::overlap_share(qa, qb), cvx::overlap_share(qb, qa)) < kExclusiveOverlap) {
          continue;
        }
        cvx::TargetTrack& loser = ta.correlation < tb.correlation ? ta : tb;
        loser.found_this_frame = false;
        loser.state = TrackingState::Limited;
        loser.points.clear();
        ++loser.lost_frames;
      }
    }

    int tracking = 0;
    for (const auto& t : s.targets) tracking += t.found_this_frame ? 1 : 0;
    const bool search_due =
        tracking == 0 || frame_index % std::max(1, options_.search_interval_while_tracking) == 0;
    if (tracking < options_.max_tracked && search_due) {
      std::vector<bool> wanted(s.targets.size());
      cv::Mat mask;
      std::vector<Quad> taken;
      for (std::size_t m = 0; m < s.targets.size(); ++m) {
        wanted[m] = s.models[m].usable() && !s.targets[m].found_this_frame;
        if (s.targets[m].found_this_frame) {
          taken.push_back(cvx::project_corners(s.targets[m].h, s.models[m].size));
        }
      }
      if (!taken.empty()) {
        mask = cv::Mat(s.view.size(), CV_8U, cv::Scalar(255));
        for (const Quad& q : taken) {
          std::vector<cv::Point> poly;
          for (const auto& p : q) poly.emplace_back(cvRound(p.x), cvRound(p.y));
          cv::fillConvexPoly(mask, poly, 0);
          cv::polylines(mask, poly, true, 0, 2 * kMaskMargin);
        }
      }
      for (auto& d : s.detector->detect(s.view, wanted, mask)) {
        if (tracking >= options_.max_tracked) break;
        const Quad q =
            cvx::project_corners(d.fit.h, s.models[static_cast<std::size_t>(d.model)].size);
        const bool clashes = std::any_of(taken.begin(), taken.end(), [&](const Quad& other) {
          return std::max(cvx::overlap_share(q, other), cvx::overlap_share(other, q)) >=
                 kExclusiveOverlap;
        });
        if (clashes) continue;
        cvx::TargetTrack& t = s.targets[static_cast<std::size_t>(d.model)];
        t.newly_added = t.state == TrackingState::None;
        t.h = d.fit.h;
        t.correlation = d.fit.correlation;
        t.points = std::move(d.fit.frame_points);
        t.state = TrackingState::Tracking;
        t.lost_frames = 0;
        t.found_this_frame = true;
        t.has_shown = t.has_shown && !t.newly_added;
        taken.push_back(q);
        ++tracking;
      }
    }

    for (std::size_t m = 0; m < s.targets.size(); ++m) {
      cvx::TargetTrack& t = s.targets[m];
      if (t.state == TrackingState::None) continue;
      if (t.state == TrackingState::Limited && t.lost_frames > options_.frames_until_removed) {
        TrackedImage gone = t.last;
        gone.state = TrackingState::None;
        report.removed.push_back(gone);
        t = {};
        continue;
      }
      if (t.found_this_frame) {
        Quad raw = cvx::project_corners(t.h, s.models[m].size);
        for (auto& p : raw) p *= static_cast<float>(to_caller);
        if (t.has_shown) {
          // Small moves are mostly measurement noise and are damped; large ones pass straight
          // through, so a moving picture does not trail behind.
          const double d = cvx::rms_distance(raw, t.shown);
          const float alpha = static_cast<float>(
              std::clamp(d / std::max(1e-3f, options_.smoothing_deadband), 0.3, 1.0));
          for (int i = 0; i < 4; ++i) t.shown[i] += alpha * (raw[i] - t.shown[i]);
        } else {
          t.shown = raw;
          t.has_shown = true;
        }
        TrackedImage& out = t.last;
        out.reference_name = library_.name(m);
        for (int i = 0; i < 4; ++i) out.corners[i] = {t.shown[i].x, t.shown[i].y};
        const ReferenceImage& ref = library_.image(m);
        out.pose =
            cvx::pose_from_corners(out.corners, k, ref.physical_width, ref.physical_height());
      }
      t.last.state = t.state;
      (t.newly_added ? report.added : report.updated).push_back(t.last);
    }

    if (tracking > 0) {
      s.view.build_flow_pyramid();
      s.prev_pyr = s.view.flow_pyr;
    } else {
      s.prev_pyr.clear();
    }
  } catch (const cv::Exception& e) {
    log::error(std::string("image tracker: frame skipped after an internal error: ") + e.what());
    return {};
  }
  publish(report);
  return report;
}

}  // namespace engine
