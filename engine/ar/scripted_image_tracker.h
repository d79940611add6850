#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/ar/image_tracker.h"

namespace engine {

// A tracker driven by hand: tests and scripted play say which images are in view and how well,
// then `emit()` reports the difference since the previous emit, exactly as a camera tracker
// would (new images in `added`, known ones in `updated`, hidden ones once in `removed`).
class ScriptedImageTracker : public ImageTracker {
 public:
  explicit ScriptedImageTracker(ReferenceImageLibrary library);

  const ReferenceImageLibrary& reference_library() const override { return library_; }
  // Ignores the pixels: each frame is one emit.
  TrackedImagesChanged process(const CameraFrame& frame,
                               const CameraIntrinsics& intrinsics) override;
  std::vector<TrackedImage> trackables() const override;

  // Puts a library image in view (or moves it). Corners default to a square around the pose's
  // projection with the default 640x480 intrinsics. Unknown names are logged and ignored.
  bool show(const std::string& name, const ImagePose& pose,
            TrackingState state = TrackingState::Tracking);
  bool show(const std::string& name, const ImagePose& pose, const std::array<Vec2, 4>& corners,
            TrackingState state = TrackingState::Tracking);
  bool set_state(const std::string& name, TrackingState state);
  // Takes the image out of view; the next emit lists it in `removed`.
  bool hide(const std::string& name);
  bool is_shown(const std::string& name) const;

  TrackedImagesChanged emit();

 private:
  struct Entry {
    TrackedImage image;
    bool shown = false;
    bool reported = false;  // listed in an earlier emit and not yet removed
  };
  Entry* find(const std::string& name, const char* action);

  ReferenceImageLibrary library_;
  std::vector<Entry> entries_;  // one per library image, same order
};

}  // namespace engine
