#pragma once

#include <memory>
#include <string>

#include "engine/ar/camera_source.h"

namespace cv {
class VideoCapture;
}

namespace engine {

// A source read through the vision library's capture layer (a camera device or a video file).
// It keeps the open state, the reason it is not usable and the size of the last frame, so that
// the intrinsics follow what was really delivered.
class CaptureSource : public CameraSource {
 public:
  ~CaptureSource() override;

  bool ok() const override { return ok_; }
  const std::string& error() const override { return error_; }
  bool read(CameraFrame& frame) override;
  CameraIntrinsics intrinsics() const override;

 protected:
  // The size the intrinsics assume until the capture reports one.
  CaptureSource(int width, int height);

  cv::VideoCapture& capture() { return *capture_; }
  // The timestamp of the frame about to be returned, in seconds.
  virtual double next_timestamp() = 0;
  // The capture gave no frame: the end of a file, or a device that stopped.
  virtual void on_no_frame() {}

  bool ok_ = false;
  std::string error_;
  int width_;
  int height_;

 private:
  std::unique_ptr<cv::VideoCapture> capture_;
};

}  // namespace engine
