#pragma once

#include <string>

#include "engine/ar/camera_frame.h"
#include "engine/ar/camera_intrinsics.h"

namespace engine {

// Where camera frames come from. A source that could not be opened stays usable: `ok()` is
// false, `error()` says why in a sentence fit for the log, and `read` returns false.
class CameraSource {
 public:
  virtual ~CameraSource() = default;
  CameraSource() = default;
  CameraSource(const CameraSource&) = delete;
  CameraSource& operator=(const CameraSource&) = delete;

  virtual bool ok() const = 0;
  virtual const std::string& error() const = 0;
  // Fills `frame` with the next image; false at the end of a finite source or on failure.
  virtual bool read(CameraFrame& frame) = 0;
  // Best known intrinsics for the frames this source delivers.
  virtual CameraIntrinsics intrinsics() const = 0;
};

}  // namespace engine
