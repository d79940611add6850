#pragma once

#include <string>

#include "engine/ar/capture_source.h"

namespace engine {

// Frames of a video file, in order; timestamps come from the file.
class VideoFileSource : public CaptureSource {
 public:
  explicit VideoFileSource(const std::string& path);

 protected:
  double next_timestamp() override { return static_cast<double>(index_++) / fps_; }

 private:
  double fps_ = 30.0;
  long long index_ = 0;
};

}  // namespace engine
