/*
 * Draws seeded pictures for the tracker tests and then spoils frames with blur, streaks, covers
 * and noise. Most functions wrap a frame's `pixels` in an OpenCV matrix header without copying, so
 * what OpenCV writes lands in the frame itself. Such a header holds only while the pixel buffer
 * stays where it is, and it expects tightly packed rows, three bytes a pixel for the BGR frames.
 * Random content follows the caller's seed, so a failing case can be repeated.
 */
#include "ar_test_pictures.h"

#include <unistd.h>
#include <atomic>
#include <cmath>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "engine/ar/opencv/motion_blur.h"
#include "engine/ar/synthetic_pictures.h"

namespace ar_test {

engine::ReferenceImageLibrary poster_library(int count) {
  engine::ReferenceImageLibrary lib;
  for (int i = 1; i <= count; ++i) {
    // The number is also the seed, so poster "3" looks the same however many the library holds.
    lib.add({std::to_string(i), 0.4f,
             engine::make_textured_picture(static_cast<unsigned>(i), 300, 420)});
  }
  return lib;
}

engine::CameraFrame grain_picture(unsigned seed, Grain look) {
  constexpr int kWidth = 300, kHeight = 420;
  cv::RNG rng(seed);
  cv::Mat noise(kHeight, kWidth, CV_32F);
  rng.fill(noise, cv::RNG::NORMAL, 0.0, 1.0);
  cv::Mat grain;
  cv::GaussianBlur(noise, grain, cv::Size(0, 0), 0.7, 6.0);  // long along the boards
  cv::Scalar mean, spread;
  cv::meanStdDev(grain, mean, spread);
  // Blurring shrinks the noise's spread, so it is brought back to mean 0 and spread 1. Only then
  // does `look.grain` mean grey levels.
  grain = (grain - mean[0]) / spread[0];
  cv::Mat knots(kHeight, kWidth, CV_32F, cv::Scalar(0));
  for (int k = 0; k < 40; ++k) {
    const cv::Point c(rng.uniform(0, kWidth), rng.uniform(0, kHeight));
    cv::ellipse(knots, c, cv::Size(rng.uniform(2, 7), rng.uniform(6, 22)), rng.uniform(-20, 20), 0,
                360, cv::Scalar(rng.uniform(0.5, 1.0)), -1, cv::LINE_AA);
  }
  for (int k = 0; k < 6; ++k) {
    const int x = rng.uniform(0, kWidth);
    cv::line(knots, {x, 0}, {x + rng.uniform(-40, 40), kHeight}, cv::Scalar(0.6), 2, cv::LINE_AA);
  }
  cv::GaussianBlur(knots, knots, cv::Size(0, 0), 1.0);
  // With base 120, grain 10 and knots 40, a pixel one spread above the mean under a full knot
  // comes to 120 + 10 - 40 = 90.
  cv::Mat grey = look.base + look.grain * grain - look.knots * knots;
  cv::Mat grey8, bgr;
  // Values beyond 0 to 255 are clamped, not wrapped.
  grey.convertTo(grey8, CV_8U);
  cv::cvtColor(grey8, bgr, cv::COLOR_GRAY2BGR);
  engine::CameraFrame pic;
  pic.width = kWidth;
  pic.height = kHeight;
  pic.pixels.assign(bgr.data, bgr.data + bgr.total() * 3);
  return pic;
}

engine::CameraFrame cluttered_scene(unsigned seed) {
  engine::CameraFrame scene = engine::make_backdrop(seed, 640, 480);
  cv::Mat img(scene.height, scene.width, CV_8UC3, scene.pixels.data());
  // Each must lie wholly inside the 640 x 480 scene, or taking that part of the image throws.
  const cv::Rect spots[] = {{10, 20, 150, 200}, {470, 250, 160, 210}, {420, 10, 200, 150}};
  for (unsigned d = 0; d < 3; ++d) {
    // Made at the spot's exact size, so that copying fills the view into the scene and does not
    // allocate a new image.
    engine::CameraFrame other =
        engine::make_textured_picture(500 + seed + d, spots[d].width, spots[d].height);
    cv::Mat(other.height, other.width, CV_8UC3, other.pixels.data()).copyTo(img(spots[d]));
  }
  return scene;
}

double corner_error(const engine::TrackedImage& seen, const std::array<engine::Vec2, 4>& truth) {
  double s = 0;
  for (int i = 0; i < 4; ++i) {
    const engine::Vec2 d = seen.corners[i] - truth[i];
    s += d.x * d.x + d.y * d.y;
  }
  // Four corners each off by (3, 4) sum to 100, and the root of 100 / 4 gives 5 pixels.
  return std::sqrt(s / 4);
}

void blur(engine::CameraFrame& frame, double sigma) {
  cv::Mat m(frame.height, frame.width, CV_8UC3, frame.pixels.data());
  // A zero kernel size lets OpenCV derive it from `sigma`.
  cv::GaussianBlur(m, m, cv::Size(0, 0), sigma);
}

void smear(engine::CameraFrame& frame, engine::Vec2 streak) {
  cv::Mat m(frame.height, frame.width, CV_8UC3, frame.pixels.data());
  engine::cvx::smear(m, {streak.x, streak.y});
}

void cover(engine::CameraFrame& frame, const std::vector<engine::Vec2>& polygon) {
  cv::Mat m(frame.height, frame.width, CV_8UC3, frame.pixels.data());
  std::vector<cv::Point> poly;
  for (const auto& p : polygon) poly.emplace_back(cvRound(p.x), cvRound(p.y));
  cv::fillPoly(m, std::vector<std::vector<cv::Point>>{poly}, cv::Scalar(90, 120, 170));
}

void add_noise(engine::CameraFrame& frame, double sigma, unsigned seed) {
  cv::Mat m(frame.height, frame.width, CV_8UC3, frame.pixels.data());
  // Signed 16 bits keep the negative half of the noise and sums above 255, such as 250 + 10, until
  // the last conversion clamps them.
  cv::Mat noise(m.size(), CV_16SC3), wide;
  cv::RNG rng(seed);
  rng.fill(noise, cv::RNG::NORMAL, 0, sigma);
  m.convertTo(wide, CV_16SC3);
  wide += noise;
  // Size and type already match, so this writes into the frame's own bytes.
  wide.convertTo(m, CV_8UC3);
}

void write_png(const engine::CameraFrame& frame, const std::filesystem::path& path) {
  const int type = frame.format == engine::PixelFormat::Bgr8 ? CV_8UC3 : CV_8UC1;
  // The matrix constructor takes no const pointer; the image is only read.
  cv::Mat m(frame.height, frame.width, type, const_cast<std::uint8_t*>(frame.pixels.data()));
  cv::imwrite(path.string(), m);
}

bool write_video(const std::vector<engine::CameraFrame>& frames, const std::filesystem::path& path,
                 double fps) {
  // The video's size comes from the first frame, so there must be one, and the others must match
  // it.
  if (frames.empty()) return false;
  cv::VideoWriter writer(path.string(), cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'),
                         fps, cv::Size(frames[0].width, frames[0].height));
  if (!writer.isOpened()) return false;
  for (const auto& f : frames) {
    writer.write(cv::Mat(f.height, f.width, CV_8UC3, const_cast<std::uint8_t*>(f.pixels.data())));
  }
  // Finishes the file before returning, so the caller can open it at once.
  writer.release();
  return true;
}

TempFolder::TempFolder(const std::string& tag) {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, and the counter does so for
  // folders within one.
  path_ = std::filesystem::temp_directory_path() /
          ("engine_ar_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // An ended process may have left a folder under the same id.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error code form does not throw on a failed removal, which in a destructor would end the
  // program.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace ar_test
