#pragma once

#include <string>
#include <vector>

#include "engine/ar/camera_source.h"

namespace engine {

// Picture files of a folder (PNG, JPEG, BMP) in file-name order, as if filmed at `fps`. A file
// that cannot be decoded is logged and passed over.
class FrameFolderSource : public CameraSource {
 public:
  explicit FrameFolderSource(const std::string& folder, double fps = 30.0);

  bool ok() const override { return ok_; }
  const std::string& error() const override { return error_; }
  bool read(CameraFrame& frame) override;
  CameraIntrinsics intrinsics() const override;

  std::size_t frame_count() const { return files_.size(); }
  // File name of the frame last returned by `read`.
  const std::string& current_file() const { return current_; }

 private:
  std::vector<std::string> files_;
  std::size_t next_ = 0;
  double fps_;
  bool ok_ = false;
  std::string error_;
  std::string current_;
  int width_ = 640;
  int height_ = 480;
};

}  // namespace engine
