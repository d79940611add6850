#include "engine/ar/camera_service.h"

#include <mutex>

#include "engine/ar/feature_image_tracker.h"
#include "engine/ar/video_file_source.h"
#include "engine/ar/virtual_scene_source.h"
#include "engine/ar/webcam_source.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr double kPacedFps = 30.0;

// Films nothing: the library's pictures stay hidden over the default backdrop.
class EmptyScene : public VirtualScene {
 public:
  void stage(VirtualCamera&) override {}
};

struct ServiceState {
  std::mutex mutex;
  CameraChoice choice;
  CameraService::Opener opener;
};

ServiceState& state() {
  static ServiceState s;
  return s;
}

}  // namespace

void CameraService::set_choice(CameraChoice choice) {
  std::lock_guard lock(state().mutex);
  state().choice = std::move(choice);
}

CameraChoice CameraService::choice() {
  std::lock_guard lock(state().mutex);
  return state().choice;
}

void CameraService::set_opener(Opener opener) {
  std::lock_guard lock(state().mutex);
  state().opener = std::move(opener);
}

std::unique_ptr<CameraPipeline> CameraService::open(CameraRequest request) {
  Opener opener;
  CameraChoice chosen;
  {
    std::lock_guard lock(state().mutex);
    opener = state().opener;
    chosen = state().choice;
  }
  if (opener) {
    if (auto pipeline = opener(request)) return pipeline;
    log::warning("camera: the installed opener gave no camera; opening the chosen one");
  }
  return open_chosen(chosen, std::move(request));
}

std::unique_ptr<CameraPipeline> CameraService::open_chosen(const CameraChoice& choice,
                                                           CameraRequest request) {
  std::unique_ptr<CameraSource> source;
  double pace = kPacedFps;
  switch (choice.kind) {
    case CameraChoice::Kind::Webcam:
      source = std::make_unique<WebcamSource>(choice.webcam_device);
      pace = 0.0;  // the device delivers at its own rate
      break;
    case CameraChoice::Kind::Video:
      source = std::make_unique<VideoFileSource>(choice.video_path);
      break;
    case CameraChoice::Kind::Virtual: {
      auto scene = request.virtual_scene ? request.virtual_scene : std::make_shared<EmptyScene>();
      source = std::make_unique<VirtualSceneSource>(request.library, std::move(scene), kPacedFps);
      break;
    }
  }
  log::info(std::string("camera: ") +
            (choice.kind == CameraChoice::Kind::Virtual  ? "virtual scene"
             : choice.kind == CameraChoice::Kind::Webcam ? "webcam"
                                                         : "video " + choice.video_path) +
            (choice.synchronous ? ", tracked frame by frame" : ", tracked on a worker"));
  // Frame-locked runs keep the camera's own rate: one camera frame every other 60 Hz frame.
  // They learn the pictures here, so their first frame is tracked like every other.
  if (choice.synchronous) {
    auto tracker = std::make_unique<FeatureImageTracker>(std::move(request.library));
    return CameraPipeline::synchronous(std::move(source), std::move(tracker), 2);
  }
  // In play the worker learns them, so the scene opens without a stall of the frame loop.
  ReferenceImageLibrary library = request.library;
  return CameraPipeline::threaded(
      std::move(source), std::move(library),
      [pictures = std::move(request.library)] {
        return std::make_unique<FeatureImageTracker>(pictures);
      },
      pace);
}

}  // namespace engine
