#include "engine/ar/video_file_source.h"

#include <filesystem>
#include <system_error>

#include <opencv2/videoio.hpp>

#include "engine/ar/opencv/cv_convert.h"
#include "engine/log/log.h"

namespace engine {

struct VideoFileSource::Capture {
  cv::VideoCapture file;
  double fps = 30.0;
};

VideoFileSource::VideoFileSource(const std::string& path) : capture_(std::make_unique<Capture>()) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error_ = "no video file at " + path;
  } else {
    try {
      // FFmpeg alone: it reads every common container, and a broken file is refused at once,
      // without the other back ends' long probing (which also loads device libraries).
      ok_ = capture_->file.open(path, cv::CAP_FFMPEG);
      if (ok_) {
        width_ = static_cast<int>(capture_->file.get(cv::CAP_PROP_FRAME_WIDTH));
        height_ = static_cast<int>(capture_->file.get(cv::CAP_PROP_FRAME_HEIGHT));
        const double fps = capture_->file.get(cv::CAP_PROP_FPS);
        if (fps > 0.5 && fps < 1000) capture_->fps = fps;
      }
    } catch (const cv::Exception&) {
      ok_ = false;
    }
    if (!ok_) error_ = "cannot decode video file " + path;
  }
  if (!ok_) log::error("video source: " + error_);
}

VideoFileSource::~VideoFileSource() = default;

bool VideoFileSource::read(CameraFrame& frame) {
  if (!ok_) return false;
  cv::Mat image;
  try {
    if (!capture_->file.read(image) || image.empty()) return false;
  } catch (const cv::Exception&) {
    return false;
  }
  frame = cvx::from_mat(image, static_cast<double>(index_++) / capture_->fps);
  width_ = frame.width;
  height_ = frame.height;
  return !frame.empty();
}

CameraIntrinsics VideoFileSource::intrinsics() const {
  return CameraIntrinsics::for_frame(width_, height_);
}

}  // namespace engine
