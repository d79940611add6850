#include "engine/ar/capture_source.h"

#include <opencv2/videoio.hpp>

#include "engine/ar/opencv/cv_convert.h"

namespace engine {

CaptureSource::CaptureSource(int width, int height)
    : width_(width), height_(height), capture_(std::make_unique<cv::VideoCapture>()) {}

CaptureSource::~CaptureSource() = default;

bool CaptureSource::read(CameraFrame& frame) {
  if (!ok_) return false;
  cv::Mat image;
  bool got = false;
  try {
    got = capture_->read(image);
  } catch (const cv::Exception&) {
    got = false;
  }
  if (!got || image.empty()) {
    on_no_frame();
    return false;
  }
  frame = cvx::from_mat(image, next_timestamp());
  // A matrix of a kind the frames cannot hold leaves the last known size in place.
  if (frame.empty()) return false;
  width_ = frame.width;
  height_ = frame.height;
  return true;
}

CameraIntrinsics CaptureSource::intrinsics() const {
  return CameraIntrinsics::for_frame(width_, height_);
}

}  // namespace engine
