#include "engine/ar/webcam_source.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include <opencv2/videoio.hpp>

#include "engine/ar/opencv/cv_convert.h"
#include "engine/log/log.h"

namespace engine {

struct WebcamSource::Capture {
  cv::VideoCapture device;
  std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
};

WebcamSource::WebcamSource(int device, int width, int height)
    : capture_(std::make_unique<Capture>()), width_(width), height_(height) {
  // Asking for a device node that is not there would only make the capture layer probe and
  // complain on its own; the node's absence says enough.
  std::error_code ec;
  const std::string node = "/dev/video" + std::to_string(device);
  const bool present = device >= 0 && std::filesystem::exists(node, ec);
  try {
    ok_ = present && capture_->device.open(device, cv::CAP_V4L2);
    if (ok_) {
      capture_->device.set(cv::CAP_PROP_FRAME_WIDTH, width);
      capture_->device.set(cv::CAP_PROP_FRAME_HEIGHT, height);
      width_ = static_cast<int>(capture_->device.get(cv::CAP_PROP_FRAME_WIDTH));
      height_ = static_cast<int>(capture_->device.get(cv::CAP_PROP_FRAME_HEIGHT));
    }
  } catch (const cv::Exception&) {
    ok_ = false;
  }
  if (!ok_) {
    error_ = "no camera at " + node + " (is one plugged in and readable?); try the virtual " +
             "camera instead";
    log::error("webcam: " + error_);
  }
}

WebcamSource::~WebcamSource() = default;

bool WebcamSource::read(CameraFrame& frame) {
  if (!ok_) return false;
  cv::Mat image;
  bool got = false;
  try {
    got = capture_->device.read(image);
  } catch (const cv::Exception&) {
    got = false;
  }
  if (!got || image.empty()) {
    ok_ = false;
    error_ = "the camera stopped delivering frames";
    log::error("webcam: " + error_);
    return false;
  }
  const double t =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - capture_->opened).count();
  frame = cvx::from_mat(image, t);
  width_ = frame.width;
  height_ = frame.height;
  return !frame.empty();
}

CameraIntrinsics WebcamSource::intrinsics() const {
  return CameraIntrinsics::for_frame(width_ > 0 ? width_ : 640, height_ > 0 ? height_ : 480);
}

}  // namespace engine
