#pragma once

#include <memory>
#include <string>

#include "engine/ar/camera_source.h"
#include "engine/ar/virtual_camera.h"
#include "engine/ar/virtual_scene.h"

namespace engine {

// Camera frames filmed in a game's virtual scene: the scene places the pictures, the virtual
// camera draws them, and the tracker gets nothing but the pixels. Time advances by 1/fps per
// frame, so runs are repeatable.
class VirtualSceneSource : public CameraSource {
 public:
  VirtualSceneSource(ReferenceImageLibrary library, std::shared_ptr<VirtualScene> scene,
                     double fps = 30.0);

  bool ok() const override { return true; }
  const std::string& error() const override { return error_; }
  bool read(CameraFrame& frame) override;
  CameraIntrinsics intrinsics() const override { return camera_.intrinsics(); }

  VirtualScene& scene() const { return *scene_; }

 private:
  std::shared_ptr<VirtualScene> scene_;
  VirtualCamera camera_;
  double fps_;
  long long index_ = 0;
  std::string error_;
};

}  // namespace engine
