#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ar/camera_frame.h"
#include "engine/ar/camera_intrinsics.h"
#include "engine/ar/reference_image_library.h"
#include "engine/ar/tracked_images_changed.h"

namespace engine {

// A camera image tracker: fed one frame at a time, it reports which reference images were
// added, updated and removed. Listeners are told of every non-empty report on the caller's
// thread, during `process`.
class ImageTracker {
 public:
  using Listener = std::function<void(const TrackedImagesChanged&)>;
  using SubscriptionId = std::uint64_t;

  virtual ~ImageTracker() = default;
  ImageTracker() = default;
  ImageTracker(const ImageTracker&) = delete;
  ImageTracker& operator=(const ImageTracker&) = delete;

  virtual const ReferenceImageLibrary& reference_library() const = 0;
  // Never throws; a frame it cannot use (empty, or a buffer that does not match its size) is
  // logged and skipped: the report is empty and nothing changes state.
  virtual TrackedImagesChanged process(const CameraFrame& frame,
                                       const CameraIntrinsics& intrinsics) = 0;
  // Images currently tracking or limited, in reference-library order.
  virtual std::vector<TrackedImage> trackables() const = 0;

  // An empty listener is accepted and never called. Ids are never reused.
  SubscriptionId subscribe(Listener listener);
  // Unknown ids are ignored, so components may unsubscribe twice.
  void unsubscribe(SubscriptionId id);
  std::size_t listener_count() const { return listeners_.size(); }

 protected:
  // Tells every listener subscribed before the call began; one that unsubscribes (itself or
  // another) during the call is not called afterwards.
  void publish(const TrackedImagesChanged& report);

 private:
  struct Subscription {
    SubscriptionId id;
    Listener listener;
  };
  std::vector<Subscription> listeners_;
  SubscriptionId next_id_ = 1;
};

}  // namespace engine
