#pragma once

namespace engine {

// Pinhole intrinsics in pixels; lens distortion is assumed already removed.
struct CameraIntrinsics {
  float fx = 0;
  float fy = 0;
  float cx = 0;
  float cy = 0;

  bool valid() const { return fx > 0 && fy > 0; }

  // A plain webcam guess (about 56 degrees across) for sources that know nothing better; the
  // virtual camera renders with the same numbers so its poses come out in true metres.
  static CameraIntrinsics for_frame(int width, int height) {
    const float f = 0.9375f * static_cast<float>(width);
    return {f, f, 0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height)};
  }
};

}  // namespace engine
