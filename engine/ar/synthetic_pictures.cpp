/*
 * Paints pictures from random shapes and lettering with OpenCV, then adds noise and hands the
 * result out as a CameraFrame. Each public function seeds one cv::RNG and passes it by reference
 * to the helpers, so adding, removing or moving a draw changes everything painted after it. Shape
 * and word counts grow with the picture's area and their sizes with its side, both measured
 * against a 400 by 400 picture. A width or height of zero or less gives an empty frame.
 */
#include "engine/ar/synthetic_pictures.h"

#include <string>

#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/cv_convert.h"

namespace engine {
namespace {

// The upper bound is exclusive, so callers pass 256 to reach 255. The braces also fix the draws in
// left-to-right order.
cv::Scalar random_colour(cv::RNG& rng, int low, int high) {
  return {static_cast<double>(rng.uniform(low, high)), static_cast<double>(rng.uniform(low, high)),
          static_cast<double>(rng.uniform(low, high))};
}

std::string random_word(cv::RNG& rng) {
  static const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string w;
  const int n = rng.uniform(2, 8);
  for (int i = 0; i < n; ++i) w += kLetters[rng.uniform(0, 36)];
  return w;
}

void scatter_shapes(cv::Mat& img, cv::RNG& rng, int count, int low, int high, int max_size) {
  for (int i = 0; i < count; ++i) {
    const cv::Point c(rng.uniform(0, img.cols), rng.uniform(0, img.rows));
    // The floor of 5 keeps the range non-empty when a small picture makes max_size 4 or less;
    // every size is then 4.
    const int size = rng.uniform(4, std::max(5, max_size));
    const cv::Scalar colour = random_colour(rng, low, high);
    const int thickness = rng.uniform(0, 3) == 0 ? rng.uniform(1, 4) : cv::FILLED;
    switch (rng.uniform(0, 4)) {
      case 0:
        cv::rectangle(img, c, c + cv::Point(size, rng.uniform(4, size + 5)), colour, thickness);
        break;
      case 1:
        cv::circle(img, c, size / 2, colour, thickness, cv::LINE_AA);
        break;
      case 2: {
        std::vector<cv::Point> poly;
        // The bound is drawn again at each test, giving 3 to 5 points; hoisting it out of the loop
        // would change the random sequence.
        for (int k = 0; k < 3 + rng.uniform(0, 3); ++k) {
          poly.push_back(c + cv::Point(rng.uniform(-size, size), rng.uniform(-size, size)));
        }
        cv::fillPoly(img, std::vector<std::vector<cv::Point>>{poly}, colour, cv::LINE_AA);
        break;
      }
      default:
        cv::line(img, c, c + cv::Point(rng.uniform(-size, size), rng.uniform(-size, size)), colour,
                 rng.uniform(1, 5), cv::LINE_AA);
        break;
    }
  }
}

void scatter_words(cv::Mat& img, cv::RNG& rng, int count, int low, int high, double scale) {
  for (int i = 0; i < count; ++i) {
    const cv::Point at(rng.uniform(-20, img.cols), rng.uniform(10, img.rows + 10));
    cv::putText(img, random_word(rng), at, rng.uniform(0, 8) % 8, scale * rng.uniform(0.6, 2.2),
                random_colour(rng, low, high), rng.uniform(1, 4), cv::LINE_AA);
  }
}

// Zero-mean grain; added in a signed type so darkening noise is not clipped away.
void add_grain(cv::Mat& img, cv::RNG& rng, double sigma) {
  cv::Mat grain(img.size(), CV_16SC3), wide;
  rng.fill(grain, cv::RNG::NORMAL, 0, sigma);
  img.convertTo(wide, CV_16SC3);
  wide += grain;
  // Converting back saturates: a value of 5 with grain of -9 becomes -4 and is stored as 0 instead
  // of wrapping.
  wide.convertTo(img, CV_8UC3);
}

}  // namespace

CameraFrame make_textured_picture(std::uint32_t seed, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  cv::RNG rng(0x9E3779B9u ^ (seed * 2654435761u + 17u));
  cv::Mat img(height, width, CV_8UC3, random_colour(rng, 120, 255));
  // A 200 by 200 picture gives 0.5, so the first pass below draws 90 * 0.25 = 22 shapes, each
  // under 30 pixels in size.
  const double area_scale = std::sqrt(static_cast<double>(width) * height) / 400.0;
  scatter_shapes(img, rng, static_cast<int>(90 * area_scale * area_scale), 0, 256,
                 static_cast<int>(60 * area_scale));
  scatter_words(img, rng, static_cast<int>(30 * area_scale * area_scale), 0, 160, area_scale);
  scatter_shapes(img, rng, static_cast<int>(60 * area_scale * area_scale), 0, 256,
                 static_cast<int>(20 * area_scale));
  add_grain(img, rng, 12);
  // A frame round the edge, as printed posters and cards have.
  const int border = std::max(2, std::min(width, height) / 40);
  // Drawn after the grain so the border stays one flat colour.
  cv::rectangle(img, cv::Rect(0, 0, width, height), random_colour(rng, 0, 90), border);
  return cvx::from_mat(img);
}

CameraFrame make_backdrop(std::uint32_t seed, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  cv::RNG rng(0x85EBCA6Bu ^ (seed * 2246822519u + 3u));
  cv::Mat img(height, width, CV_8UC3);
  const cv::Scalar a = random_colour(rng, 40, 200), b = random_colour(rng, 40, 200);
  for (int y = 0; y < height; ++y) {
    // The guard avoids dividing by zero when the picture is one row high.
    const double t = static_cast<double>(y) / std::max(1, height - 1);
    img.row(y).setTo(a * (1 - t) + b * t);
  }
  const double area_scale = std::sqrt(static_cast<double>(width) * height) / 400.0;
  scatter_shapes(img, rng, static_cast<int>(40 * area_scale * area_scale), 30, 220,
                 static_cast<int>(120 * area_scale));
  scatter_words(img, rng, static_cast<int>(10 * area_scale * area_scale), 20, 200, area_scale);
  // Blurring comes before the grain, which would otherwise be smoothed away too.
  cv::GaussianBlur(img, img, cv::Size(0, 0), 1.2);
  add_grain(img, rng, 6);
  return cvx::from_mat(img);
}

}  // namespace engine
