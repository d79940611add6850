#pragma once

#include <memory>
#include <vector>

#include "engine/ar/feature_tracker_options.h"
#include "engine/ar/image_tracker.h"

namespace engine {

// The camera tracker proper: finds reference pictures in camera frames by their natural
// features and follows them from frame to frame. An image is `Tracking` while the latest frame
// confirms it, `Limited` for a few frames after it was lost (with its last pose), and then
// removed. One instance of each reference is tracked at a time.
class FeatureImageTracker : public ImageTracker {
 public:
  explicit FeatureImageTracker(ReferenceImageLibrary library, FeatureTrackerOptions options = {});
  ~FeatureImageTracker() override;

  const ReferenceImageLibrary& reference_library() const override { return library_; }
  TrackedImagesChanged process(const CameraFrame& frame,
                               const CameraIntrinsics& intrinsics) override;
  std::vector<TrackedImage> trackables() const override;

  // References that had enough texture to be learnt; the others are never reported.
  std::size_t usable_references() const;
  // Forgets every tracked image without reporting, e.g. when the camera source changes.
  void reset();
  const FeatureTrackerOptions& options() const { return options_; }

 private:
  struct Impl;
  ReferenceImageLibrary library_;
  FeatureTrackerOptions options_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
