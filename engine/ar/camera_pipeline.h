#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ar/camera_source.h"
#include "engine/ar/image_tracker.h"
#include "engine/media/texture.h"

namespace engine {

// The camera as a game sees it: frames are captured and tracked away from the frame loop, and
// once a frame `poll()` hands the main thread what happened since the last call (the tracker's
// reports, in order, and the newest camera picture). Game components subscribe to it exactly
// as to any ImageTracker, on the main thread:
//
//   CameraFeed (camera_feed.h) owns a pipeline, polls it every frame and shows the picture;
//   a component takes `feed.tracker()` (an ImageTracker&) and calls subscribe/unsubscribe.
//
// Two ways to make one:
// - `threaded(source, tracker)`: a worker owns both and runs read -> process as fast as the
//   source allows; only the newest picture is kept, so a slow frame loop never queues frames
//   and the frame loop never waits on the camera. Reports are queued (bounded) so no added or
//   removed image is lost between polls.
// - `synchronous(tracker, source)`: no thread; every poll reads one frame (when there is a
//   source) and processes it on the caller's thread. Tests pass the ScriptedImageTracker here
//   so a scripted `show()` is reported at the very next poll, deterministically; the same mode
//   runs the real tracker frame-locked for repeatable end-to-end runs.
//
// Learning the reference pictures takes a real tracker a good part of a second, so a threaded
// pipeline can be given a factory instead of a built tracker: a second worker builds it, the
// scene opens without waiting and shows the camera meanwhile, and nothing is reported until
// the tracker is ready.
class CameraPipeline : public ImageTracker {
 public:
  // `max_fps` > 0 paces sources that would otherwise run flat out (a video file, the virtual
  // camera) to their real rate; a webcam paces itself.
  static std::unique_ptr<CameraPipeline> threaded(std::unique_ptr<CameraSource> source,
                                                  std::unique_ptr<ImageTracker> tracker,
                                                  double max_fps = 0.0);
  // Builds the tracker for `library` on the worker. A factory that throws or gives null is
  // logged; the pipeline then shows the camera and reports nothing.
  using TrackerFactory = std::function<std::unique_ptr<ImageTracker>()>;
  static std::unique_ptr<CameraPipeline> threaded(std::unique_ptr<CameraSource> source,
                                                  ReferenceImageLibrary library,
                                                  TrackerFactory make_tracker,
                                                  double max_fps = 0.0);
  // `tracker` (and `source`, when given) must outlive the pipeline unless handed over with
  // the owning overload.
  static std::unique_ptr<CameraPipeline> synchronous(ImageTracker& tracker,
                                                     CameraSource* source = nullptr);
  // `polls_per_frame` > 1 takes a camera frame only every so many polls: a 30 frames a second
  // camera under a 60 frames a second game is 2.
  static std::unique_ptr<CameraPipeline> synchronous(std::unique_ptr<CameraSource> source,
                                                     std::unique_ptr<ImageTracker> tracker,
                                                     int polls_per_frame = 1);
  ~CameraPipeline() override;

  // Main thread, once a frame: publishes the reports gathered since the last poll to the
  // listeners and takes the newest picture. Never blocks on capture or tracking.
  void poll();

  // The newest camera picture (RGBA, converted on the worker), or null before the first one.
  std::shared_ptr<const Texture> picture() const { return picture_; }
  // The lens and frame size of the newest tracked frame (a 640x480 guess before the first),
  // for drawing over the picture where the tracker found something.
  const CameraIntrinsics& intrinsics() const { return intrinsics_; }
  int frame_width() const { return frame_width_; }
  int frame_height() const { return frame_height_; }
  // Bumped each time poll() takes a newer picture.
  std::uint64_t picture_serial() const { return picture_serial_; }

  const ReferenceImageLibrary& reference_library() const override { return library_; }
  // Frames are fed by the pipeline itself; a direct call is refused (logged, empty report).
  TrackedImagesChanged process(const CameraFrame& frame,
                               const CameraIntrinsics& intrinsics) override;
  // As of the last poll.
  std::vector<TrackedImage> trackables() const override { return trackables_; }

  bool source_ok() const;
  const std::string& source_error() const { return source_error_; }
  bool is_threaded() const { return worker_.joinable(); }
  // Camera frames the tracker has processed so far (any thread).
  std::uint64_t frames_tracked() const { return frames_tracked_.load(); }
  // False while a threaded pipeline's worker is still building its tracker (any thread).
  bool tracker_ready() const { return tracker_ready_.load(); }
  // Stops the worker (idempotent); the destructor calls it.
  void stop();

  // Reports kept between two polls; older ones are merged so none of their adds/removes is lost.
  static constexpr std::size_t kMaxQueuedReports = 8;

 private:
  CameraPipeline(CameraSource* source, ImageTracker* tracker, ReferenceImageLibrary library);
  void start_worker();
  void run_worker();
  // Builder thread: runs the factory once and leaves the tracker in built_.
  void build_tracker(TrackerFactory make);
  // Whoever steps frames: starts using the built tracker once there is one.
  void adopt_built_tracker();
  // Reads, processes and converts one frame; false when the source has nothing more.
  bool step_once(CameraFrame& scratch);
  void enqueue(TrackedImagesChanged report, std::shared_ptr<const Texture> picture,
               const CameraIntrinsics& intrinsics, int width, int height);

  std::unique_ptr<CameraSource> owned_source_;
  std::unique_ptr<ImageTracker> owned_tracker_;
  CameraSource* source_;
  // Null until a factory-built tracker is ready; then touched only by whoever steps frames
  // (the worker while it runs).
  ImageTracker* tracker_;
  TrackerFactory make_tracker_;
  ReferenceImageLibrary library_;
  std::string source_error_;

  // Shared with the worker, under mutex_.
  mutable std::mutex mutex_;
  std::vector<TrackedImagesChanged> pending_;
  std::vector<TrackedImage> pending_trackables_;
  std::shared_ptr<const Texture> pending_picture_;
  CameraIntrinsics pending_intrinsics_ = CameraIntrinsics::for_frame(640, 480);
  int pending_width_ = 640;
  int pending_height_ = 480;
  bool source_done_ = false;

  std::condition_variable wake_;
  double max_fps_ = 0.0;
  int polls_per_frame_ = 1;
  long long polls_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> frames_tracked_{0};
  std::atomic<bool> tracker_ready_{false};
  std::atomic<bool> built_waiting_{false};
  std::unique_ptr<ImageTracker> built_;  // under mutex_
  std::thread worker_;
  std::thread builder_;

  // Main thread only.
  std::shared_ptr<const Texture> picture_;
  std::uint64_t picture_serial_ = 0;
  std::vector<TrackedImage> trackables_;
  CameraIntrinsics intrinsics_ = CameraIntrinsics::for_frame(640, 480);
  int frame_width_ = 640;
  int frame_height_ = 480;
};

}  // namespace engine
