#include "engine/ar/camera_pipeline.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "ar_test_pictures.h"
#include "engine/ar/scripted_image_tracker.h"
#include "engine/log/log_capture.h"

namespace {

using engine::CameraFrame;
using engine::CameraPipeline;
using engine::ScriptedImageTracker;
using engine::TrackedImagesChanged;

struct Heard {
  std::vector<TrackedImagesChanged> reports;
  std::vector<std::string> added() const {
    std::vector<std::string> names;
    for (const auto& r : reports)
      for (const auto& i : r.added) names.push_back(i.reference_name);
    return names;
  }
  std::vector<std::string> removed() const {
    std::vector<std::string> names;
    for (const auto& r : reports)
      for (const auto& i : r.removed) names.push_back(i.reference_name);
    return names;
  }
};

// `count` frames, each one flat grey at its index, then the end of the source.
class CountingSource : public engine::CameraSource {
 public:
  explicit CountingSource(int count) : count_(count) {}
  bool ok() const override { return true; }
  const std::string& error() const override { return error_; }
  bool read(CameraFrame& frame) override {
    if (index_ >= count_) return false;
    frame.width = 4;
    frame.height = 2;
    frame.format = engine::PixelFormat::Bgr8;
    frame.pixels.assign(24, static_cast<std::uint8_t>(index_));
    frame.pixels[0] = 200;  // blue of the first pixel
    ++index_;
    return true;
  }
  engine::CameraIntrinsics intrinsics() const override {
    return engine::CameraIntrinsics::for_frame(4, 2);
  }

 private:
  int count_;
  int index_ = 0;
  std::string error_;
};

TEST(CameraPipeline, SynchronousScriptedTrackerReportsAtTheNextPollOnTheCallersThread) {
  ScriptedImageTracker scripted(ar_test::poster_library(3));
  auto pipeline = CameraPipeline::synchronous(scripted);
  Heard heard;
  const auto caller = std::this_thread::get_id();
  pipeline->subscribe([&](const TrackedImagesChanged& r) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    heard.reports.push_back(r);
  });
  EXPECT_EQ(pipeline->reference_library().count(), 3u);

  scripted.show("2", {{0, 0, 1}, {}});
  EXPECT_TRUE(heard.reports.empty());  // nothing before the poll
  pipeline->poll();
  EXPECT_EQ(heard.added(), std::vector<std::string>{"2"});
  ASSERT_EQ(pipeline->trackables().size(), 1u);
  pipeline->poll();
  ASSERT_EQ(heard.reports.size(), 2u);
  EXPECT_EQ(heard.reports[1].updated.size(), 1u);
  scripted.hide("2");
  pipeline->poll();
  EXPECT_EQ(heard.removed(), std::vector<std::string>{"2"});
  EXPECT_TRUE(pipeline->trackables().empty());
  EXPECT_EQ(pipeline->picture(), nullptr);  // no source, no picture
}

TEST(CameraPipeline, DirectFramesAreRefused) {
  ScriptedImageTracker scripted(ar_test::poster_library(1));
  auto pipeline = CameraPipeline::synchronous(scripted);
  engine::log::LogCapture log;
  EXPECT_TRUE(pipeline->process({}, {}).empty());
  EXPECT_TRUE(log.contains("process() ignored"));
}

TEST(CameraPipeline, WorkerTracksEveryFrameAndHandsOverTheNewestPictureAndAllReports) {
  auto tracker = std::make_unique<ScriptedImageTracker>(ar_test::poster_library(12));
  ScriptedImageTracker& scripted = *tracker;
  // Shown before the worker starts, so the first frame adds them all; the rest only update.
  for (int i = 1; i <= 12; ++i) scripted.show(std::to_string(i), {{0, 0, 1}, {}});
  auto pipeline =
      CameraPipeline::threaded(std::make_unique<CountingSource>(20), std::move(tracker));
  Heard heard;
  pipeline->subscribe([&](const TrackedImagesChanged& r) { heard.reports.push_back(r); });
  EXPECT_TRUE(pipeline->is_threaded());
  // Waits for the worker to run dry without polling, so the queue overflows and is merged.
  while (pipeline->frames_tracked() < 20) std::this_thread::yield();
  pipeline->stop();
  pipeline->poll();
  EXPECT_LE(heard.reports.size(), CameraPipeline::kMaxQueuedReports);
  EXPECT_EQ(heard.added().size(), 12u);  // every add survives the merge
  EXPECT_EQ(heard.reports.back().updated.size(), 12u);
  auto picture = pipeline->picture();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width, 4);
  EXPECT_EQ(picture->rgba[1], 19);   // the newest frame (index 19), green channel
  EXPECT_EQ(picture->rgba[2], 200);  // blue moved from BGR's first byte to RGBA's third
  EXPECT_EQ(picture->rgba[3], 255);
  EXPECT_EQ(pipeline->picture_serial(), 1u);
}

TEST(CameraPipeline, SourceThatFailedToOpenStillRuns) {
  class Broken : public CountingSource {
   public:
    Broken() : CountingSource(0) {}
    bool ok() const override { return false; }
    const std::string& error() const override { return why_; }
    std::string why_ = "no camera at /dev/video9";
  };
  engine::log::LogCapture log;
  auto pipeline =
      CameraPipeline::threaded(std::make_unique<Broken>(),
                               std::make_unique<ScriptedImageTracker>(ar_test::poster_library(1)));
  EXPECT_FALSE(pipeline->source_ok());
  EXPECT_FALSE(pipeline->is_threaded());
  pipeline->poll();
  EXPECT_EQ(pipeline->picture(), nullptr);
  EXPECT_TRUE(log.contains("/dev/video9"));
}

// Holds a tracker factory inside its call until the test opens it, standing in for the
// real tracker's slow learning of its pictures.
struct Latch {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  bool entered = false;
  void enter_and_wait() {
    std::unique_lock lock(mutex);
    entered = true;
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
  }
  void wait_entered() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return entered; });
  }
  void release() {
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
};

TEST(CameraPipeline, ThreadedPipelineOpensAtOnceShowsTheCameraAndReportsOnceItsTrackerIsBuilt) {
  Latch latch;
  // Construction would deadlock here if it waited for the factory, which only returns once
  // the test has polled the pipeline.
  auto pipeline = CameraPipeline::threaded(
      std::make_unique<CountingSource>(std::numeric_limits<int>::max()), ar_test::poster_library(3),
      [&latch] {
        latch.enter_and_wait();
        auto tracker = std::make_unique<ScriptedImageTracker>(ar_test::poster_library(3));
        tracker->show("2", {{0, 0, 1}, {}});
        return tracker;
      });
  Heard heard;
  pipeline->subscribe([&](const TrackedImagesChanged& r) { heard.reports.push_back(r); });
  EXPECT_TRUE(pipeline->is_threaded());
  EXPECT_EQ(pipeline->reference_library().count(), 3u);
  EXPECT_EQ(pipeline->reference_library().name(1), "2");

  latch.wait_entered();  // the tracker is being built
  while (!pipeline->picture()) {
    pipeline->poll();
    std::this_thread::yield();
  }
  EXPECT_FALSE(pipeline->tracker_ready());
  EXPECT_TRUE(heard.reports.empty());
  EXPECT_TRUE(pipeline->trackables().empty());
  EXPECT_EQ(pipeline->frames_tracked(), 0u);

  latch.release();
  while (pipeline->frames_tracked() < 3) std::this_thread::yield();
  pipeline->stop();
  pipeline->poll();
  EXPECT_TRUE(pipeline->tracker_ready());
  EXPECT_EQ(heard.added(), std::vector<std::string>{"2"});
  ASSERT_EQ(pipeline->trackables().size(), 1u);
}

TEST(CameraPipeline, TrackerThatCannotBeBuiltLeavesTheCameraShowingAndReportsNothing) {
  const std::vector<std::pair<const char*, CameraPipeline::TrackerFactory>> cases = {
      {"throws",
       []() -> std::unique_ptr<engine::ImageTracker> {
         throw std::runtime_error("out of memory");
       }},
      {"gives null", [] { return std::unique_ptr<engine::ImageTracker>(); }},
  };
  for (const auto& [label, factory] : cases) {
    SCOPED_TRACE(label);
    engine::log::LogCapture log;
    // An endless source, so only the builder logs while the threads run (a capture takes
    // one writer at a time); the log is read once stop() has joined them.
    auto pipeline =
        CameraPipeline::threaded(std::make_unique<CountingSource>(std::numeric_limits<int>::max()),
                                 ar_test::poster_library(1), factory);
    Heard heard;
    pipeline->subscribe([&](const TrackedImagesChanged& r) { heard.reports.push_back(r); });
    while (!pipeline->picture()) {
      pipeline->poll();
      std::this_thread::yield();
    }
    pipeline->stop();
    pipeline->poll();
    EXPECT_FALSE(pipeline->tracker_ready());
    EXPECT_TRUE(heard.reports.empty());
    EXPECT_NE(pipeline->picture(), nullptr);
    EXPECT_TRUE(log.contains("no image tracker"));
  }
}

}  // namespace
