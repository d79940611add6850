#pragma once

#include <memory>
#include <string>

#include "engine/ar/camera_source.h"

namespace engine {

// A V4L2 camera (/dev/videoN). Frames are BGR; timestamps are seconds since opening.
class WebcamSource : public CameraSource {
 public:
  explicit WebcamSource(int device = 0, int width = 640, int height = 480);
  ~WebcamSource() override;

  bool ok() const override { return ok_; }
  const std::string& error() const override { return error_; }
  bool read(CameraFrame& frame) override;
  CameraIntrinsics intrinsics() const override;

 private:
  struct Capture;
  std::unique_ptr<Capture> capture_;
  bool ok_ = false;
  std::string error_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
