#include "engine/ar/feature_image_tracker.h"

#include <algorithm>
#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/cv_convert.h"
#include "engine/ar/opencv/feature_index.h"
#include "engine/ar/opencv/frame_view.h"
#include "engine/ar/opencv/image_detector.h"
#include "engine/ar/opencv/motion_blur.h"
#include "engine/ar/opencv/plane_geometry.h"
#include "engine/ar/opencv/plane_pose.h"
#include "engine/ar/opencv/reference_model.h"
#include "engine/ar/opencv/target_follower.h"
#include "engine/ar/opencv/target_track.h"
#include "engine/ar/opencv/template_aligner.h"
#include "engine/log/log.h"

namespace engine {

using cvx::Quad;

namespace {

constexpr double kExclusiveOverlap = 0.5;
constexpr int kMaskMargin = 8;
constexpr int kMaxTiltedLibrary = 64;

}  // namespace

struct FeatureImageTracker::Impl {
  std::vector<cvx::ReferenceModel> models;
  std::unique_ptr<cvx::ImageDetector> detector;
  std::vector<cvx::TargetTrack> targets;
  cvx::FrameView view;
  cvx::FrameView sharpened;  // the frame with its streak undone, when it was needed
  long long frame_counter = 0;
  bool warned_intrinsics = false;
  long long bad_frames = 0;
};

FeatureImageTracker::FeatureImageTracker(ReferenceImageLibrary library,
                                         FeatureTrackerOptions options)
    : library_(std::move(library)), options_(options), impl_(std::make_unique<Impl>()) {
  cv::Ptr<cv::ORB> orb = cv::ORB::create(options_.reference_features, 1.2f, 8, 19, 0, 2,
                                         cv::ORB::HARRIS_SCORE, 19, 12);
  // Tilted views are only affordable for small libraries. A large one still learns every
  // picture in full: the detector votes on a few features of each and matches only the
  // most-voted pictures with all of theirs.
  FeatureTrackerOptions learning = options_;
  const int count = std::max<int>(1, static_cast<int>(library_.count()));
  learning.learn_tilted_views = options_.learn_tilted_views && count <= kMaxTiltedLibrary;
  const int voters = cvx::FeatureIndex::vote_features(count, options_.reference_features);
  for (std::size_t i = 0; i < library_.count(); ++i) {
    try {
      impl_->models.push_back(
          cvx::build_reference_model(library_.image(i), learning, *orb, voters));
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
    // The streak the whole frame shows, measured once per frame and only when needed.
    bool streak_known = false;
    cv::Point2f frame_streak_value;
    const auto frame_streak = [&]() {
      if (!streak_known) {
        frame_streak_value = cvx::estimate_streak(s.view.gray);
        streak_known = true;
      }
      return frame_streak_value;
    };

    // Follow what was tracked; fall back to limited when the frame no longer confirms it.
    const cvx::TargetFollower follower(s.view, options_, frame_streak);
    for (std::size_t m = 0; m < s.targets.size(); ++m) {
      cvx::TargetTrack& t = s.targets[m];
      t.found_this_frame = false;
      t.newly_added = false;
      if (t.state == TrackingState::None) continue;
      const cv::Matx33d guess = cvx::TargetFollower::predicted(t);
      const cvx::AlignResult fit = follower.follow(s.models[m], t);
      if (follower.agrees(fit)) {
        t.previous_h = t.h;
        t.has_previous = t.state == TrackingState::Tracking || t.has_previous;
        t.h = fit.h;
        t.correlation = fit.correlation;
        t.lighting = fit.lighting;
        t.state = TrackingState::Tracking;
        t.lost_frames = 0;
        t.found_this_frame = true;
      } else {
        t.state = TrackingState::Limited;
        if (t.has_previous) {
          t.previous_h = t.h;
          t.h = guess;
        }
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
        loser.h = loser.previous_h;  // this frame's fit lies on the other picture
        loser.has_previous = false;
        loser.found_this_frame = false;
        loser.state = TrackingState::Limited;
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
      // A frame smeared by a fast move keeps too few features to be recognised: when it shows
      // a clear streak, the streak is undone first and the search runs on the sharpened frame.
      // A frame that only looked streaked (defocus, compression, a striped scene) may lose by
      // it, so the frame as it came is searched when that finds nothing.
      const cv::Point2f streak = frame_streak();
      std::vector<cvx::Detection> detections;
      if (streak != cv::Point2f()) {
        s.sharpened.prepare(cvx::sharpen(s.view.gray, streak), to_caller);
        detections = s.detector->detect(s.sharpened, wanted, mask);
        // Undoing the streak is never exact: the pose is settled on the frame itself, aligned
        // with the reference smeared as the frame is, or sharp in case the frame only looked
        // streaked.
        for (auto& d : detections) {
          const cvx::ReferenceModel& model = s.models[static_cast<std::size_t>(d.model)];
          // The fit found is kept unless one of these agrees better with the frame itself.
          cvx::AlignResult settled = d.fit;
          settled.correlation = cvx::correlation(model, d.fit.h, s.view);
          for (const cv::Point2f smear : {streak, cv::Point2f()}) {
            const cvx::AlignResult r = cvx::align_to_reference(
                model, d.fit.h, s.view, options_.min_inliers, cvx::kFollowFlowLevels, smear);
            if (r.ok && r.correlation > settled.correlation) settled = r;
          }
          if (settled.correlation >= options_.min_correlation) d.fit = settled;
        }
      }
      if (detections.empty()) detections = s.detector->detect(s.view, wanted, mask);
      for (auto& d : detections) {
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
        t.lighting = d.fit.lighting;
        t.has_previous = false;
        t.correlation = d.fit.correlation;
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
  } catch (const cv::Exception& e) {
    log::error(std::string("image tracker: frame skipped after an internal error: ") + e.what());
    return {};
  }
  publish(report);
  return report;
}

}  // namespace engine
