#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ar/camera_frame.h"
#include "engine/ar/reference_image_library.h"
#include "engine/ar/tracked_image.h"
#include "engine/core/vec2.h"

namespace ar_test {

// `count` textured portrait pictures named "1", "2", ... (the posters' naming), 0.4 m wide.
engine::ReferenceImageLibrary poster_library(int count);
// Grain drawn along one direction with a few darker streaks and knots, like a photograph of
// bare wood: grey `base`, the grain's spread `grain` and the knots' depth `knots` (grey levels).
struct Grain {
  double base, grain, knots;
};
// A 300 x 420 BGR picture of such grain, the same for the same seed.
engine::CameraFrame grain_picture(unsigned seed, Grain look);
// A cluttered table, 640 x 480: the usual backdrop with a few busy prints of no library lying
// about, whose strong corners and edges draw a tracker's attention.
engine::CameraFrame cluttered_scene(unsigned seed);
// Blurs a BGR frame in place, as a defocused camera would.
void blur(engine::CameraFrame& frame, double sigma);
// Motion blur of a BGR frame in place: every pixel averaged along `streak` (pixels, end to end).
void smear(engine::CameraFrame& frame, engine::Vec2 streak);
// Paints a flat polygon over a BGR frame, as a hand held in front of the camera.
void cover(engine::CameraFrame& frame, const std::vector<engine::Vec2>& polygon);
// Sensor noise of the given spread (grey levels), the same for the same seed.
void add_noise(engine::CameraFrame& frame, double sigma, unsigned seed);
// Root mean square distance of a reported picture's corners from where they truly are.
double corner_error(const engine::TrackedImage& seen, const std::array<engine::Vec2, 4>& truth);
void write_png(const engine::CameraFrame& frame, const std::filesystem::path& path);
// Motion-JPEG in AVI through FFmpeg; false when this OpenCV cannot encode it.
bool write_video(const std::vector<engine::CameraFrame>& frames, const std::filesystem::path& path,
                 double fps);

// A fresh, empty folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace ar_test
