#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ar/camera_frame.h"
#include "engine/ar/camera_intrinsics.h"
#include "engine/ar/image_pose.h"
#include "engine/ar/reference_image_library.h"
#include "engine/core/vec2.h"

namespace engine {

// A pretend camera for play without a webcam: it draws reference pictures at poses in camera
// space over a backdrop, so the real tracker can be exercised. The desktop app maps the mouse
// to the screen-space helpers (`image_at`, `drag`, `push`, `spin`, `tilt`).
class VirtualCamera {
 public:
  explicit VirtualCamera(ReferenceImageLibrary library, int width = 640, int height = 480);
  ~VirtualCamera();
  VirtualCamera(const VirtualCamera&) = delete;
  VirtualCamera& operator=(const VirtualCamera&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const CameraIntrinsics& intrinsics() const { return intrinsics_; }
  const ReferenceImageLibrary& library() const { return library_; }

  // Scaled to the frame; a BGR or grey picture. An empty one restores the default backdrop.
  void set_background(const CameraFrame& picture);

  // Places an image (and shows it, on top of the others). Unknown names are logged, refused.
  bool set_image_pose(const std::string& name, const ImagePose& pose);
  // Squarely facing the camera, centred on `centre` with the given width on screen.
  bool place_facing(const std::string& name, Vec2 centre, float width_pixels);
  std::optional<ImagePose> image_pose(const std::string& name) const;
  bool show(const std::string& name);
  bool hide(const std::string& name);
  bool is_visible(const std::string& name) const;

  // Topmost visible image under a frame pixel.
  std::optional<std::string> image_at(Vec2 pixel) const;
  // Moves the image parallel to the screen so the point under `from` ends under `to`.
  bool drag(const std::string& name, Vec2 from, Vec2 to);
  // Brings the image nearer (factor > 1 makes it look bigger) along the line of sight.
  bool push(const std::string& name, float factor);
  // Turns the image about the line of sight through its centre.
  bool spin(const std::string& name, float degrees);
  // Tips the image about its own horizontal (x) and vertical (y) axes.
  bool tilt(const std::string& name, float degrees_about_x, float degrees_about_y);

  // Where the image's corners (top-left, top-right, bottom-right, bottom-left) fall on screen;
  // empty when hidden or behind the camera.
  std::optional<std::array<Vec2, 4>> corners(const std::string& name) const;
  // Share (0..1) of the image's area that lies inside the frame and is not covered by images
  // drawn above it, sampled on a grid.
  float visible_share(const std::string& name) const;

  CameraFrame render(double timestamp = 0.0) const;

 private:
  struct Placement {
    ImagePose pose;
    bool visible = false;
    int order = 0;
  };
  struct Cache;
  Placement* find(const std::string& name, const char* action);
  const Placement* find(const std::string& name) const;

  ReferenceImageLibrary library_;
  int width_;
  int height_;
  CameraIntrinsics intrinsics_;
  std::vector<Placement> placements_;
  int next_order_ = 1;
  std::unique_ptr<Cache> cache_;
};

}  // namespace engine
