#pragma once

namespace engine {

// Tuning of the natural-feature tracker. The defaults were chosen by measurement on the
// tracker benchmark (640x480 frames, one core); most callers never change them.
struct FeatureTrackerOptions {
  // Frames larger than this (longest side, pixels) are reduced first; corners come back in the
  // caller's pixels.
  int working_max_side = 800;
  // Detection runs on a further reduced copy of the frame.
  int detect_max_side = 640;
  int frame_features = 800;
  int reference_features = 500;
  // References are reduced to this longest side before their features are taken.
  int reference_train_side = 480;
  // Also learn each reference from tilted views, so steep angles are found at first sight.
  bool learn_tilted_views = true;
  float ratio_test = 0.8f;
  int min_matches = 10;
  int min_inliers = 12;
  // A feature match needs only this many agreeing features to be tried: a blurred or soft
  // picture yields few, and the fine alignment (min_inliers) and the agreement check
  // (min_correlation) that follow are what reject a wrong one.
  int min_detection_inliers = 8;
  // Candidate references verified per detection pass, best-matched first.
  int max_candidates_per_pass = 4;
  // Images tracked at once; when full, no search runs, so tracked frames stay cheap.
  int max_tracked = 4;
  // While some image is tracked, new images are searched for on every n-th frame only.
  int search_interval_while_tracking = 2;
  // A lost image is kept as limited for this many frames before it is removed.
  int frames_until_removed = 4;
  // Agreement of the frame with the reference under the estimated pose (normalised
  // cross-correlation on small rectified copies); below this the estimate is not trusted.
  float min_correlation = 0.45f;
  // Share of the frame interval the shutter is open: a picture moving d pixels per frame is
  // expected smeared over about exposure_share * d pixels.
  float exposure_share = 0.5f;
  // Corner moves below this (pixels, root mean square) are treated mostly as noise.
  float smoothing_deadband = 1.5f;
};

}  // namespace engine
