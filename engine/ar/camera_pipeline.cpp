/*
 * Moves camera frames from a source through an image tracker to the main thread, with or without
 * worker threads. One step reads a frame, tracks it, converts the picture to RGBA and leaves the
 * results in the pending members under the mutex; poll() later takes them over and publishes the
 * reports. In threaded mode a worker repeats that step while an optional builder thread makes the
 * tracker; otherwise poll() runs the step itself. Both threads use the members directly, so they
 * must be joined before the object goes away.
 */
#include "engine/ar/camera_pipeline.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "engine/log/log.h"

namespace engine {
namespace {

std::shared_ptr<const Texture> to_texture(const CameraFrame& frame) {
  // The loops below trust the declared size, so the buffer must match it exactly.
  if (!frame.valid()) return nullptr;
  auto texture = std::make_shared<Texture>();
  texture->name = "camera";
  texture->width = frame.width;
  texture->height = frame.height;
  const std::size_t count = static_cast<std::size_t>(frame.width) * frame.height;
  texture->rgba.resize(count * 4);
  const std::uint8_t* in = frame.pixels.data();
  std::uint8_t* out = texture->rgba.data();
  if (frame.format == PixelFormat::Gray8) {
    for (std::size_t i = 0; i < count; ++i, out += 4) {
      out[0] = out[1] = out[2] = in[i];
      out[3] = 255;
    }
  } else {
    for (std::size_t i = 0; i < count; ++i, in += 3, out += 4) {
      // Blue comes first in the input and red first in the output: bytes 10, 20, 30 become 30, 20,
      // 10, 255.
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  }
  return texture;
}

void replace_or_append(std::vector<TrackedImage>& list, const TrackedImage& image) {
  for (auto& existing : list) {
    if (existing.reference_name == image.reference_name) {
      existing = image;
      return;
    }
  }
  list.push_back(image);
}

// Folds `later` into `earlier` so that a listener told once learns every add and remove and
// the newest pose of each updated image.
void merge_into(TrackedImagesChanged& earlier, const TrackedImagesChanged& later) {
  for (const auto& image : later.added) earlier.added.push_back(image);
  for (const auto& image : later.updated) replace_or_append(earlier.updated, image);
  for (const auto& image : later.removed) {
    // An update still queued for a removed image would give listeners a pose for something already
    // gone. Queued adds stay, so the add and the remove are both reported.
    std::erase_if(earlier.updated,
                  [&](const TrackedImage& u) { return u.reference_name == image.reference_name; });
    earlier.removed.push_back(image);
  }
}

}  // namespace

CameraPipeline::CameraPipeline(CameraSource* source, ImageTracker* tracker,
                               ReferenceImageLibrary library)
    : source_(source), tracker_(tracker), library_(std::move(library)) {
  tracker_ready_ = tracker_ != nullptr;
  if (source_ && !source_->ok()) {
    source_error_ = source_->error();
    log::warning("camera: " + source_error_);
  }
}

std::unique_ptr<CameraPipeline> CameraPipeline::threaded(std::unique_ptr<CameraSource> source,
                                                         std::unique_ptr<ImageTracker> tracker,
                                                         double max_fps) {
  // The constructor is private, so make_unique cannot reach it. It takes raw pointers and the
  // library before the owners are moved in; moving a unique_ptr leaves the object where it is, so
  // those pointers stay good.
  std::unique_ptr<CameraPipeline> p(
      new CameraPipeline(source.get(), tracker.get(), tracker->reference_library()));
  p->owned_source_ = std::move(source);
  p->owned_tracker_ = std::move(tracker);
  p->max_fps_ = max_fps;
  p->start_worker();
  return p;
}

std::unique_ptr<CameraPipeline> CameraPipeline::threaded(std::unique_ptr<CameraSource> source,
                                                         ReferenceImageLibrary library,
                                                         TrackerFactory make_tracker,
                                                         double max_fps) {
  // The tracker pointer starts null, so steps only deliver pictures until a built tracker is
  // adopted.
  std::unique_ptr<CameraPipeline> p(new CameraPipeline(source.get(), nullptr, std::move(library)));
  p->owned_source_ = std::move(source);
  p->make_tracker_ = std::move(make_tracker);
  p->max_fps_ = max_fps;
  p->start_worker();
  return p;
}

void CameraPipeline::start_worker() {
  // A camera that failed to open has nothing to track, so its tracker is never built.
  if (!source_ || !source_->ok()) return;
  if (make_tracker_)
    builder_ = std::thread([this, make = std::move(make_tracker_)] { build_tracker(make); });
  worker_ = std::thread([this] { run_worker(); });
}

void CameraPipeline::build_tracker(TrackerFactory make) {
  const auto started = std::chrono::steady_clock::now();
  std::unique_ptr<ImageTracker> tracker;
  try {
    tracker = make();
  } catch (const std::exception& e) {
    log::error(std::string("camera: cannot build the image tracker: ") + e.what());
  }
  if (!tracker) {
    log::error("camera: no image tracker; the camera is shown but nothing is recognised");
    return;
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
  log::info("camera: tracker ready after " + std::to_string(ms) + " ms");
  // Locked only after the slow build, so neither poll() nor the worker waits for it. The flag is
  // set after the pointer, within the same lock.
  std::lock_guard lock(mutex_);
  built_ = std::move(tracker);
  built_waiting_ = true;
}

void CameraPipeline::adopt_built_tracker() {
  // The atomic flag spares the lock on the usual step, when no new tracker is waiting.
  if (!built_waiting_) return;
  std::lock_guard lock(mutex_);
  owned_tracker_ = std::move(built_);
  tracker_ = owned_tracker_.get();
  built_waiting_ = false;
  tracker_ready_ = true;
}

std::unique_ptr<CameraPipeline> CameraPipeline::synchronous(ImageTracker& tracker,
                                                            CameraSource* source) {
  return std::unique_ptr<CameraPipeline>(
      new CameraPipeline(source, &tracker, tracker.reference_library()));
}

std::unique_ptr<CameraPipeline> CameraPipeline::synchronous(std::unique_ptr<CameraSource> source,
                                                            std::unique_ptr<ImageTracker> tracker,
                                                            int polls_per_frame) {
  std::unique_ptr<CameraPipeline> p(
      new CameraPipeline(source.get(), tracker.get(), tracker->reference_library()));
  // At least 1, because poll() uses this as a divisor.
  p->polls_per_frame_ = std::max(1, polls_per_frame);
  p->owned_source_ = std::move(source);
  p->owned_tracker_ = std::move(tracker);
  return p;
}

CameraPipeline::~CameraPipeline() {
  stop();
}

void CameraPipeline::stop() {
  {
    // Set under the mutex although it is atomic: otherwise the worker could test it, miss the
    // notification and sleep on until its next frame is due.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  // Learning cannot be interrupted: a pipeline closed meanwhile waits for it to finish.
  if (builder_.joinable()) builder_.join();
}

bool CameraPipeline::source_ok() const {
  return !source_ || source_->ok();
}

TrackedImagesChanged CameraPipeline::process(const CameraFrame&, const CameraIntrinsics&) {
  log::warning("camera pipeline: frames come from its own source; process() ignored");
  return {};
}

bool CameraPipeline::step_once(CameraFrame& scratch) {
  CameraIntrinsics intrinsics = CameraIntrinsics::for_frame(640, 480);
  if (source_) {
    if (!source_->read(scratch)) return false;
    intrinsics = source_->intrinsics();
    if (!intrinsics.valid())
      intrinsics = CameraIntrinsics::for_frame(scratch.width, scratch.height);
  } else {
    // Without a source the tracker still gets one empty frame per step, so it can report on its
    // own.
    scratch = CameraFrame{};
  }
  adopt_built_tracker();
  TrackedImagesChanged report;
  if (tracker_) {
    report = tracker_->process(scratch, intrinsics);
    ++frames_tracked_;
  }
  // A frame with a bad size gives no picture and the 640x480 fallback size, but its report is
  // still queued.
  const bool framed = source_ && scratch.valid();
  enqueue(std::move(report), framed ? to_texture(scratch) : nullptr, intrinsics,
          framed ? scratch.width : 640, framed ? scratch.height : 480);
  return true;
}

void CameraPipeline::enqueue(TrackedImagesChanged report, std::shared_ptr<const Texture> picture,
                             const CameraIntrinsics& intrinsics, int width, int height) {
  std::vector<TrackedImage> now;
  // Asked before locking, since only the stepping thread uses the tracker.
  if (tracker_) now = tracker_->trackables();
  std::lock_guard lock(mutex_);
  if (!report.empty()) {
    // With 8 reports waiting, the ninth is folded into the eighth, so the order of the earlier
    // ones holds.
    if (pending_.size() >= kMaxQueuedReports)
      merge_into(pending_.back(), report);
    else
      pending_.push_back(std::move(report));
  }
  pending_trackables_ = std::move(now);
  pending_intrinsics_ = intrinsics;
  pending_width_ = width;
  pending_height_ = height;
  // A step without a picture keeps the one poll() has not yet collected.
  if (picture) pending_picture_ = std::move(picture);
}

void CameraPipeline::run_worker() {
  using Clock = std::chrono::steady_clock;
  const auto period = max_fps_ > 0 ? std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(1.0 / max_fps_))
                                   : Clock::duration::zero();
  CameraFrame scratch;
  auto next = Clock::now();
  while (!stopping_) {
    if (!step_once(scratch)) {
      std::lock_guard lock(mutex_);
      // The finished thread stays joinable, so is_threaded() remains true and poll() does not
      // start reading the source itself.
      source_done_ = true;
      log::info("camera: the source has no more frames");
      break;
    }
    if (period > Clock::duration::zero()) {
      next += period;
      const auto now = Clock::now();
      // At 30 frames a second, a frame due at 133 ms but finished at 150 moves the schedule to
      // 150, and the following one is due at about 183.
      if (next < now) next = now;  // fell behind: do not race to catch up
      std::unique_lock lock(mutex_);
      wake_.wait_until(lock, next, [this] { return stopping_.load(); });
    }
  }
}

void CameraPipeline::poll() {
  // With 2 polls per frame, polls 0, 2 and 4 take a frame; those between find nothing new to
  // publish.
  const bool due = polls_++ % polls_per_frame_ == 0;
  // A threaded pipeline whose source failed has no worker either, so the source check keeps it
  // from stepping here.
  if (!is_threaded() && due && (source_ == nullptr || source_->ok())) {
    CameraFrame frame;
    step_once(frame);
  }
  std::vector<TrackedImagesChanged> reports;
  std::shared_ptr<const Texture> picture;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue quickly, and listeners are called after the lock is released, so
    // a slow one does not hold up the worker.
    reports.swap(pending_);
    picture = std::move(pending_picture_);
    pending_picture_.reset();
    trackables_ = pending_trackables_;
    intrinsics_ = pending_intrinsics_;
    frame_width_ = pending_width_;
    frame_height_ = pending_height_;
  }
  if (picture) {
    picture_ = std::move(picture);
    ++picture_serial_;
  }
  for (const auto& report : reports) publish(report);
}

}  // namespace engine
