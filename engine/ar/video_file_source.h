#pragma once

#include <memory>
#include <string>

#include "engine/ar/camera_source.h"

namespace engine {

// Frames of a video file, in order; timestamps come from the file.
class VideoFileSource : public CameraSource {
 public:
  explicit VideoFileSource(const std::string& path);
  ~VideoFileSource() override;

  bool ok() const override { return ok_; }
  const std::string& error() const override { return error_; }
  bool read(CameraFrame& frame) override;
  CameraIntrinsics intrinsics() const override;

 private:
  struct Capture;
  std::unique_ptr<Capture> capture_;
  bool ok_ = false;
  std::string error_;
  int width_ = 640;
  int height_ = 480;
  long long index_ = 0;
};

}  // namespace engine
