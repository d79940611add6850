#pragma once

#include <string>

#include "engine/ar/camera_source.h"
#include "engine/ar/virtual_camera.h"

namespace engine {

// Frames drawn by a virtual camera owned elsewhere (the app moves its pictures between reads).
// Time advances by 1/fps per frame, so runs are repeatable.
class VirtualCameraSource : public CameraSource {
 public:
  explicit VirtualCameraSource(VirtualCamera& camera, double fps = 30.0)
      : camera_(camera), fps_(fps > 0 ? fps : 30.0) {}

  bool ok() const override { return true; }
  const std::string& error() const override { return error_; }
  bool read(CameraFrame& frame) override {
    frame = camera_.render(static_cast<double>(index_++) / fps_);
    return true;
  }
  CameraIntrinsics intrinsics() const override { return camera_.intrinsics(); }

 private:
  VirtualCamera& camera_;
  double fps_;
  long long index_ = 0;
  std::string error_;
};

}  // namespace engine
