// The poster scanning scene as a player meets it: 1080x1920 frames with the 640x480 camera
// picture full screen under the UI, the natural-feature tracker on its worker.
//   - main-thread time per frame (update and drawing), against one fill and copy of the surface;
//   - camera frames the worker tracks per second, against the tracker alone on one thread;
//   - game frames (at 60 a second, real time) from a poster entering the view to its ScanData
//     being stored, against the same with capture and tracking done inside the frame.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/support/bench_line.h"
#include "bench/support/bench_timing.h"
#include "bench/support/surface_reference.h"
#include "engine/ar/camera_pipeline.h"
#include "engine/ar/camera_service.h"
#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/virtual_camera.h"
#include "engine/ar/virtual_scene_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui_driver.h"
#include "foundation/data_controller.h"
#include "games/poster_route/scan_data.h"
#include "scenes/manager_templates.h"
#include "scenes/register_all_scenes.h"
#include "shell/fade_manager.h"
#include "shell/initialize_project.h"

namespace {

using Clock = std::chrono::steady_clock;

// Poster 3 held squarely in front of the lens once `in_view` is set; nothing before.
class HeldPoster : public engine::VirtualScene {
 public:
  std::atomic<bool> in_view{false};
  void stage(engine::VirtualCamera& camera) override {
    if (in_view)
      camera.place_facing("3", {320, 240}, 260);
    else
      camera.hide("3");
  }
};

engine::ReferenceImageLibrary posters() {
  engine::ReferenceImageLibrary library;
  for (int i = 1; i <= 8; ++i) {
    const auto file =
        engine::Platform::current().resources().resolve("posters/" + std::to_string(i) + ".png");
    if (file) library.add_file(file->string(), 0.6f);
  }
  return library;
}

struct Run {
  engine::testing::Harness harness;
  engine::testing::UiDriver ui{harness};
  std::shared_ptr<HeldPoster> scene = std::make_shared<HeldPoster>();
  engine::CameraPipeline* pipeline = nullptr;

  explicit Run(bool threaded) {
    engine::CameraService::set_opener([this, threaded](engine::CameraRequest request) {
      auto source = std::make_unique<engine::VirtualSceneSource>(request.library, scene, 30.0);
      auto tracker = std::make_unique<engine::FeatureImageTracker>(std::move(request.library));
      auto p = threaded
                   ? engine::CameraPipeline::threaded(std::move(source), std::move(tracker))
                   : engine::CameraPipeline::synchronous(std::move(source), std::move(tracker));
      pipeline = p.get();
      return p;
    });
    scenes::register_all_scenes(harness.scenes());
    harness.scenes().register_builder("Boot", [](engine::Scene& s) {
      s.create_object("InitializeProject")
          .add_component<shell::InitializeProject>(scenes::manager_templates());
    });
    harness.scenes().load_now("Boot", engine::LoadMode::Single);
    harness.advance_frames(1);
    shell::FadeManager::LoadScene("Game_TotemScan");
    harness.advance_until([&] { return pipeline != nullptr; });
    harness.advance_seconds(1.5);  // the fade in and the scan's grace
  }
  ~Run() { engine::CameraService::set_opener({}); }

  void frame() {
    harness.advance_frames(1);
    ui.renderer().draw_frame();
  }

  // Game frames at 60 a second of real time from the poster entering the view to ScanData.
  int frames_to_scan() {
    Tavrix::DataController::Remove<ScanData>();
    scene->in_view = true;
    auto next = Clock::now();
    for (int f = 1; f <= 600; ++f) {
      frame();
      if (Tavrix::DataController::Exist<ScanData>()) return f;
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    return -1;
  }
};

}  // namespace

int main() {
  setenv("GAME_SOURCE_ROOT", GAME_SOURCE_DIR, 0);
  setenv("GAME_BINARY_ROOT", GAME_BINARY_DIR, 0);

  double frame_ms = 0, tracked_per_s = 0, reference_ms = 0;
  int frames_threaded = 0;
  {
    Run run(true);
    for (int i = 0; i < 30; ++i) run.frame();  // fonts, caches, the first pictures
    // Paced as the app paces its frames, so new camera pictures arrive between them as they
    // would: the median of each frame's own work.
    std::vector<double> work;
    auto next = Clock::now();
    for (int i = 0; i < 180; ++i) {
      const auto t0 = Clock::now();
      run.frame();
      work.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    frame_ms = bench::median(work);
    if (const char* out = std::getenv("BENCH_POSTER_SCAN_PNG")) run.ui.renderer().save_png(out);
    reference_ms = bench::fill_and_copy_ms(run.ui.renderer().pixels());
    const auto n0 = run.pipeline->frames_tracked();
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    tracked_per_s = static_cast<double>(run.pipeline->frames_tracked() - n0) /
                    std::chrono::duration<double>(Clock::now() - t0).count();
    frames_threaded = run.frames_to_scan();
  }

  // The tracker alone, fed on this thread as fast as it goes: what the worker could reach.
  double alone_per_s = 0;
  {
    engine::testing::Harness harness;
    auto library = posters();
    HeldPoster held;
    engine::VirtualCamera camera(library, 640, 480);
    engine::FeatureImageTracker tracker(library);
    std::vector<engine::CameraFrame> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(camera.render(i / 30.0));
    const double ms = bench::best_ms(3, 20, [&, i = 0]() mutable {
      tracker.process(frames[static_cast<std::size_t>(i++ % 8)], camera.intrinsics());
    });
    alone_per_s = 1000.0 / ms;
  }

  int frames_inline = 0;
  {
    Run run(false);
    frames_inline = run.frames_to_scan();
  }

  bench::print_line("poster_scan_main_thread_frame", frame_ms, reference_ms, "ms",
                    bench::Target::value("<=", 6), 3);
  bench::print_line("poster_scan_camera_frames_tracked", tracked_per_s, alone_per_s, "frames/s",
                    bench::Target::value(">=", 30), 1);
  bench::print_line("poster_scan_frames_to_scan", frames_threaded, frames_inline, "frames",
                    bench::Target::value("<=", 10), 0);
  return 0;
}
