/*
 * Degrades a rendered frame in place and estimates how much of a picture a polygon hides. The
 * steps run in a fixed order: occluder, gain, defocus, motion streak, noise, compression. The
 * occluder is thus blurred along with the scene, while noise stays sharp until JPEG coding. Steps
 * with neutral settings are skipped.
 */
#include "frame_effects.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace bench {
namespace {

// Drawing fresh Gaussian noise for every frame cost more than the tracker itself; a few
// dozen fields per size and strength, picked by the frame's seed, are just as good here.
const cv::Mat& noise_tile(cv::Size size, float sigma, unsigned seed) {
  constexpr unsigned kTiles = 24;
  static std::map<std::tuple<int, int, int>, std::vector<cv::Mat>> cache;
  auto& tiles = cache[{size.width, size.height, static_cast<int>(std::lround(sigma * 100))}];
  if (tiles.empty()) {
    // Seeded from size and strength, so every run draws the same tiles.
    cv::RNG rng(size.area() + static_cast<unsigned>(sigma * 100));
    for (unsigned i = 0; i < kTiles; ++i) {
      tiles.emplace_back(size, CV_16SC3);
      rng.fill(tiles.back(), cv::RNG::NORMAL, 0, sigma);
    }
  }
  // Scatters neighbouring seeds over the tiles: seeds 0, 1 and 2 pick tiles 0, 1 and 11.
  return tiles[(seed * 2654435761u >> 8) % kTiles];
}

}  // namespace

void apply_effects(engine::CameraFrame& frame, const FrameEffects& e, unsigned seed) {
  // A header over the frame's own pixels. Each step must keep size and type, or the result would
  // land in another buffer.
  cv::Mat img(frame.height, frame.width, CV_8UC3, frame.pixels.data());
  if (e.occluder.size() >= 3) {
    std::vector<cv::Point> poly;
    for (const auto& p : e.occluder) poly.emplace_back(cvRound(p.x), cvRound(p.y));
    cv::fillPoly(img, std::vector<std::vector<cv::Point>>{poly}, cv::Scalar(90, 120, 170),
                 cv::LINE_AA);
  }
  if (std::abs(e.gain - 1.0f) > 1e-3f) img.convertTo(img, CV_8UC3, e.gain);
  if (e.blur_sigma > 0.05f) cv::GaussianBlur(img, img, cv::Size(0, 0), e.blur_sigma);
  const float streak = e.motion.length();
  if (streak >= 1.5f) {
    // Setting the lowest bit makes the size odd, so the kernel has a centre pixel: a streak of 7.5
    // gives 9.
    const int size = static_cast<int>(std::ceil(streak)) | 1;
    cv::Mat kernel(size, size, CV_32F, cv::Scalar(0));
    const cv::Point2f c(0.5f * (size - 1), 0.5f * (size - 1));
    const cv::Point2f d(e.motion.x / streak, e.motion.y / streak);
    cv::line(kernel, c - d * (0.5f * streak), c + d * (0.5f * streak), cv::Scalar(1.0), 1,
             cv::LINE_AA);
    // Weights that sum to one keep the brightness unchanged.
    kernel /= cv::sum(kernel)[0];
    cv::filter2D(img, img, -1, kernel);
  }
  if (e.noise_sigma > 0) {
    cv::Mat wide;
    // Signed 16-bit values hold negative noise; converting back clamps, so 250 + 10 becomes 255.
    img.convertTo(wide, CV_16SC3);
    wide += noise_tile(img.size(), e.noise_sigma, seed);
    wide.convertTo(img, CV_8UC3);
  }
  if (e.jpeg_quality > 0) {
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", img, bytes, {cv::IMWRITE_JPEG_QUALITY, e.jpeg_quality});
    cv::Mat decoded = cv::imdecode(bytes, cv::IMREAD_COLOR);
    // Copies into the frame's memory; assigning would only redirect the header.
    decoded.copyTo(img);
  }
}

float occluded_share(const std::array<engine::Vec2, 4>& q,
                     const std::vector<engine::Vec2>& occluder) {
  if (occluder.size() < 3) return 0.0f;
  std::vector<cv::Point2f> poly;
  for (const auto& p : occluder) poly.emplace_back(p.x, p.y);
  constexpr int kSteps = 16;
  int hidden = 0;
  for (int i = 0; i < kSteps; ++i) {
    for (int j = 0; j < kSteps; ++j) {
      // Tests the centres of a 16x16 grid laid across the quadrilateral, so 64 hidden samples mean
      // 0.25. Points on the polygon's border count as hidden.
      const float u = (i + 0.5f) / kSteps, v = (j + 0.5f) / kSteps;
      const engine::Vec2 top = q[0] + (q[1] - q[0]) * u;
      const engine::Vec2 bottom = q[3] + (q[2] - q[3]) * u;
      const engine::Vec2 p = top + (bottom - top) * v;
      if (cv::pointPolygonTest(poly, cv::Point2f(p.x, p.y), false) >= 0) ++hidden;
    }
  }
  return static_cast<float>(hidden) / (kSteps * kSteps);
}

}  // namespace bench
