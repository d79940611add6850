#pragma once

#include <chrono>

#include "engine/ar/capture_source.h"

namespace engine {

// A V4L2 camera (/dev/videoN). Frames are BGR; timestamps are seconds since opening.
class WebcamSource : public CaptureSource {
 public:
  explicit WebcamSource(int device = 0, int width = 640, int height = 480);

 protected:
  double next_timestamp() override;
  void on_no_frame() override;

 private:
  std::chrono::steady_clock::time_point opened_ = std::chrono::steady_clock::now();
};

}  // namespace engine
