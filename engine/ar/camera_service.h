#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ar/camera_pipeline.h"
#include "engine/ar/reference_image_library.h"
#include "engine/ar/virtual_scene.h"

namespace engine {

// Which camera the run uses; the app sets it from its command line (`--camera`).
struct CameraChoice {
  enum class Kind { Virtual, Webcam, Video };
  Kind kind = Kind::Virtual;
  std::string video_path;  // for Video
  int webcam_device = 0;   // /dev/videoN, for Webcam
  // Capture and track on the caller's thread, one camera frame every other poll (a 30 frames a
  // second camera under 60 game frames a second): repeatable runs of the real tracker (tests,
  // scripted sessions). Off for play, where a worker does it.
  bool synchronous = false;
};

// What a camera scene asks for: the pictures to recognise, and its own virtual scene to film
// when the run has no real camera.
struct CameraRequest {
  ReferenceImageLibrary library;
  std::shared_ptr<VirtualScene> virtual_scene;
};

// The run's camera, for every scene that films: a scene builder calls `open` and gives the
// pipeline to a CameraFeed. By default it opens the chosen source with the natural-feature
// tracker; tests replace the whole opener (e.g. with a synchronous pipeline over their
// ScriptedImageTracker) and restore it by setting an empty one.
class CameraService {
 public:
  using Opener = std::function<std::unique_ptr<CameraPipeline>(CameraRequest)>;

  static void set_choice(CameraChoice choice);
  static CameraChoice choice();
  static void set_opener(Opener opener);

  // Never null: a source that cannot be opened gives a pipeline whose `source_ok()` is false
  // (and a log line saying why), so the scene still runs, showing no picture.
  static std::unique_ptr<CameraPipeline> open(CameraRequest request);
  // The default opener, for openers that only wrap it.
  static std::unique_ptr<CameraPipeline> open_chosen(const CameraChoice& choice,
                                                     CameraRequest request);
};

}  // namespace engine
