#pragma once

#include "engine/ar/feature_tracker_options.h"
#include "engine/ar/reference_image_library.h"

namespace bench {

// ORB against AKAZE on the same frames, each matched to the true reference only: how often the
// homography lands within 5 px, and what one frame's features and matching cost.
struct DetectorChoice {
  double orb_found = 0, akaze_found = 0;  // shares, 0..1
  double orb_ms = 0, akaze_ms = 0;        // per frame
  int frames = 0;
};

DetectorChoice compare_detectors(const engine::ReferenceImageLibrary& library, bool quick);

// Pictures that come into view already steeply tilted (55 and 60 degrees): the share found
// within three frames by the tracker and by the plain detector.
struct SteepEntry {
  double ours = 0, reference = 0;
  int cases = 0;
};
SteepEntry steep_entry(const engine::ReferenceImageLibrary& library,
                       const engine::FeatureTrackerOptions& options, bool quick);

}  // namespace bench
