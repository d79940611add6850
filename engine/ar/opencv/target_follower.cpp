#include "engine/ar/opencv/target_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/ar/opencv/plane_geometry.h"
#include "engine/ar/opencv/shift_search.h"

namespace engine::cvx {
namespace {

// Expected motion blur (pixels) from which the reference is also tried smeared.
constexpr float kSmearedTrialStreak = 3.0f;
// A fit whose corners moved this far (pixels, root mean square) from where its flow started is
// aligned again from where it landed, up to kSettleRounds times.
constexpr double kSettledTravel = 4.0;
constexpr int kSettleRounds = 2;
// How far (pixels) a picture lost by the flow is searched for around where it was last seen:
// so many times its last move or the streak it shows, whichever is longer, and as much again
// for each frame it has been lost, within these bounds.
constexpr float kReachPerMove = 1.5f;
constexpr float kReachPerStreak = 2.5f;
constexpr float kMinReach = 16.0f;
constexpr float kMaxReach = 96.0f;
// The frame level a lost picture is searched on: a quarter of the working size, where a long
// streak is short.
constexpr int kLostSearchLevel = 2;
// A fit on a streak this long (pixels) is checked along it, within kAlongStreakReach pixels on
// the frame's half-size level, and aligned again from where the check puts it when that is
// kWorthMoving pixels or more away.
constexpr float kLongStreak = 10.0f;
constexpr float kAlongStreakReach = 10.0f;
constexpr int kAlongStreakLevel = 1;
constexpr double kWorthMoving = 1.5;

cv::Point2f centre_of(const ReferenceModel& model, const cv::Matx33d& h) {
  return apply(h, cv::Point2f(0.5f * model.size.width, 0.5f * model.size.height));
}

}  // namespace

TargetFollower::TargetFollower(const FrameView& frame, const FeatureTrackerOptions& options,
                               std::function<cv::Point2f()> frame_streak)
    : frame_(frame), options_(options), frame_streak_(std::move(frame_streak)) {}

cv::Matx33d TargetFollower::predicted(const TargetTrack& t) {
  if (!t.has_previous) return t.h;
  const cv::Matx33d step = t.h * t.previous_h.inv();
  const cv::Matx33d next = step * t.h;
  if (std::abs(next(2, 2)) < 1e-12) return t.h;
  return next * (1.0 / next(2, 2));
}

bool TargetFollower::agrees(const AlignResult& r) const {
  return r.ok && r.correlation >= options_.min_correlation;
}

AlignResult TargetFollower::follow(const ReferenceModel& model, const TargetTrack& t) const {
  // The motion model is kept for the few frames a picture is lost, so one that blurred out of
  // reach while moving fast is looked for where it went rather than where it was last seen.
  const bool moving = t.has_previous;
  const cv::Matx33d guess = predicted(t);
  // A picture moving fast is smeared along its move while the shutter is open.
  const cv::Point2f streak =
      moving ? options_.exposure_share * (centre_of(model, guess) - centre_of(model, t.h))
             : cv::Point2f();
  const BrightnessFit* lit = t.lighting.ok ? &t.lighting : nullptr;
  // Each fit remembers where its flow started and how the reference was smeared for it.
  AlignResult fit;
  cv::Matx33d fit_from = guess;
  cv::Point2f fit_smear;
  const auto align = [&](const cv::Matx33d& from, int levels, cv::Point2f smear) {
    return align_to_reference(model, from, frame_, options_.min_inliers, levels, smear, lit);
  };
  const auto take = [&](const AlignResult& r, const cv::Matx33d& from, cv::Point2f smear) {
    fit = r;
    fit_from = from;
    fit_smear = smear;
  };
  // A picture followed from the last frame is near its prediction, so a shallow flow pyramid
  // suffices; the full depth is kept for the retries, first along the move, then where it was
  // last seen in case it stopped.
  take(align(guess, kFollowFlowLevels, {}), guess, {});
  // How long the shutter was open is not known: on a fast move the smeared reference is tried
  // as well, and the one that holds more of the reference's points is kept. The thumbnail
  // agreement cannot tell them apart: a smear longer than the frame's still agrees at that size
  // while the points it holds pull the pose along the move.
  const auto keep_better = [&](const cv::Matx33d& from, cv::Point2f smear) {
    const AlignResult other = align(from, kFollowFlowLevels, smear);
    if (agrees(other) && (!agrees(fit) || other.inliers > fit.inliers)) take(other, from, smear);
  };
  if (std::hypot(streak.x, streak.y) >= kSmearedTrialStreak) {
    keep_better(guess, streak);
    // The frame's own streak, where it shows one, measures the exposure directly.
    const cv::Point2f seen = frame_streak_();
    if (seen != cv::Point2f()) keep_better(guess, seen);
  }
  if (!agrees(fit) && moving) take(align(guess, kFullFlowLevels, streak), guess, streak);
  if (!agrees(fit)) take(align(t.h, kFullFlowLevels, {}), t.h, {});
  // Found in the last frame with no move known yet, or stopped by the fallback: the frame's own
  // streak says how it is smeared.
  if (!agrees(fit)) {
    const cv::Point2f seen = frame_streak_();
    const cv::Matx33d from = moving ? guess : t.h;
    if (seen != cv::Point2f()) take(align(from, kFullFlowLevels, seen), from, seen);
  }
  // A move that turned or sped up all at once leaves the picture beyond the flow's reach from
  // both the prediction and where it was, and a long streak leaves the flow too little fine
  // texture to get there; the coarse shapes and the outline, smeared alike, still say where
  // it went, and the flow settles it from there.
  if (!agrees(fit)) {
    const cv::Point2f seen = frame_streak_();
    const cv::Point2f smear = seen != cv::Point2f() ? seen : streak;
    const cv::Point2f step = centre_of(model, guess) - centre_of(model, t.h);
    const float reach = std::clamp(std::max(kReachPerMove * std::hypot(step.x, step.y),
                                            kReachPerStreak * std::hypot(smear.x, smear.y)) *
                                       static_cast<float>(1 + t.lost_frames),
                                   kMinReach, kMaxReach);
    if (const auto shift = search_shift(model, t.h, frame_, reach, smear, kLostSearchLevel)) {
      const cv::Matx33d from = translation(shift->x, shift->y) * t.h;
      take(align(from, kFullFlowLevels, smear), from, smear);
    }
  }
  // Smeared texture looks alike a few pixels along a long streak, so the flow may settle there
  // on enough points to hold; the smeared picture as a whole, its ends included, does not look
  // alike there, and says where along the streak it lies.
  if (agrees(fit) && std::hypot(fit_smear.x, fit_smear.y) >= kLongStreak) {
    const auto shift =
        search_shift(model, fit.h, frame_, kAlongStreakReach, fit_smear, kAlongStreakLevel);
    if (shift && std::hypot(shift->x, shift->y) >= kWorthMoving) {
      const cv::Matx33d from = translation(shift->x, shift->y) * fit.h;
      const AlignResult r = align(from, kFollowFlowLevels, fit_smear);
      if (agrees(r)) take(r, from, fit_smear);
    }
  }
  // A fit that had to travel far from where its flow started holds only the few points that
  // came all the way, and smeared texture pulls them only part of the way: further rounds from
  // where it landed, now close, settle it on the rest of the picture's points. The move it
  // made says how it is smeared better than a prediction it proved wrong, so that smear is
  // tried too.
  for (int round = 0; round < kSettleRounds && agrees(fit); ++round) {
    const double travelled =
        rms_distance(project_corners(fit.h, model.size), project_corners(fit_from, model.size));
    if (travelled < kSettledTravel) break;
    const AlignResult before = fit;
    const cv::Matx33d from = fit.h;
    const cv::Point2f moved =
        options_.exposure_share * (centre_of(model, fit.h) - centre_of(model, t.h));
    fit = {};
    take(align(from, kFollowFlowLevels, fit_smear), from, fit_smear);
    if (cv::norm(moved - fit_smear) >= kSmearedTrialStreak) keep_better(from, moved);
    if (!agrees(fit) || fit.inliers < before.inliers) {
      fit = before;
      break;
    }
  }
  return fit;
}

}  // namespace engine::cvx
