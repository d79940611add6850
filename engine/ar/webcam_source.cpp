#include "engine/ar/webcam_source.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <opencv2/videoio.hpp>

#include "engine/log/log.h"

namespace engine {

namespace {

// A size the device does not report is taken for the common webcam one.
int KnownOr(int size, int fallback) {
  return size > 0 ? size : fallback;
}

}  // namespace

WebcamSource::WebcamSource(int device, int width, int height)
    : CaptureSource(KnownOr(width, 640), KnownOr(height, 480)) {
  // Asking for a device node that is not there would only make the capture layer probe and
  // complain on its own; the node's absence says enough.
  std::error_code ec;
  const std::string node = "/dev/video" + std::to_string(device);
  const bool present = device >= 0 && std::filesystem::exists(node, ec);
  try {
    ok_ = present && capture().open(device, cv::CAP_V4L2);
    if (ok_) {
      capture().set(cv::CAP_PROP_FRAME_WIDTH, width);
      capture().set(cv::CAP_PROP_FRAME_HEIGHT, height);
      width_ = KnownOr(static_cast<int>(capture().get(cv::CAP_PROP_FRAME_WIDTH)), 640);
      height_ = KnownOr(static_cast<int>(capture().get(cv::CAP_PROP_FRAME_HEIGHT)), 480);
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

double WebcamSource::next_timestamp() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
}

void WebcamSource::on_no_frame() {
  ok_ = false;
  error_ = "the camera stopped delivering frames";
  log::error("webcam: " + error_);
}

}  // namespace engine
