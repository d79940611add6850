/*
 * Plays a folder of pictures as a camera: the constructor lists and sorts the paths once, then
 * each read decodes the next one that works. If listing fails or finds nothing, ok_ stays false
 * and read returns false at once.
 */
#include "engine/ar/frame_folder_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/ar/opencv/cv_convert.h"
#include "engine/log/log.h"

namespace engine {

FrameFolderSource::FrameFolderSource(const std::string& folder, double fps)
    : fps_(fps > 0 ? fps : 30.0) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp") {
      files_.push_back(it->path().string());
    }
  }
  if (ec) {
    error_ = "cannot list frame folder " + folder + ": " + ec.message();
  } else if (files_.empty()) {
    error_ = "no picture files in frame folder " + folder;
  } else {
    ok_ = true;
    // Directory order is unspecified, hence the sort. It compares plain strings, so "10.png" comes
    // before "2.png" unless numbers are zero-padded.
    std::sort(files_.begin(), files_.end());
  }
  if (!ok_) log::error("frame folder: " + error_);
}

bool FrameFolderSource::read(CameraFrame& frame) {
  while (ok_ && next_ < files_.size()) {
    const std::size_t index = next_++;
    CameraFrame picture = cvx::read_picture(files_[index]);
    if (picture.empty()) {
      log::warning("frame folder: cannot read " + files_[index] + "; skipped");
      continue;
    }
    // Time follows the list position, so a skipped file leaves a gap: at 30 fps index 3 gets 0.1 s
    // even if index 2 failed.
    picture.timestamp = static_cast<double>(index) / fps_;
    current_ = files_[index];
    width_ = picture.width;
    height_ = picture.height;
    frame = std::move(picture);
    return true;
  }
  return false;
}

// Follows the last picture read; before that, the 640x480 defaults apply.
CameraIntrinsics FrameFolderSource::intrinsics() const {
  return CameraIntrinsics::for_frame(width_, height_);
}

}  // namespace engine
