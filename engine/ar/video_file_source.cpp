#include "engine/ar/video_file_source.h"

#include <filesystem>
#include <system_error>

#include <opencv2/videoio.hpp>

#include "engine/log/log.h"

namespace engine {

VideoFileSource::VideoFileSource(const std::string& path) : CaptureSource(640, 480) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error_ = "no video file at " + path;
  } else {
    try {
      // FFmpeg alone: it reads every common container, and a broken file is refused at once,
      // without the other back ends' long probing (which also loads device libraries).
      ok_ = capture().open(path, cv::CAP_FFMPEG);
      if (ok_) {
        width_ = static_cast<int>(capture().get(cv::CAP_PROP_FRAME_WIDTH));
        height_ = static_cast<int>(capture().get(cv::CAP_PROP_FRAME_HEIGHT));
        const double fps = capture().get(cv::CAP_PROP_FPS);
        if (fps > 0.5 && fps < 1000) fps_ = fps;
      }
    } catch (const cv::Exception&) {
      ok_ = false;
    }
    if (!ok_) error_ = "cannot decode video file " + path;
  }
  if (!ok_) log::error("video source: " + error_);
}

}  // namespace engine
