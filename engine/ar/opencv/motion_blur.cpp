#include "engine/ar/opencv/motion_blur.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace engine::cvx {
namespace {

// Longest streak looked for, pixels of the image given.
constexpr int kMaxStreak = 32;
// Side of the square in the middle of the frame the length is measured on, at most.
constexpr int kMaxSide = 256;
// A streak weakens the gradients along it at least this much against those across it; a
// defocused or sharp frame's gradients are about as strong every way.
constexpr double kMaxAxisRatio = 0.8;
// How deep the derivative's autocorrelation must dip (share of its value at lag 0).
constexpr double kMinDip = 0.12;
// The dip falls this far past the streak's end-to-end length (pixels), as measured on streaks
// drawn the way `smear` draws them.
constexpr double kDipPastStreak = 1.4;
// Directions tried about the structure tensor's: this many steps of so many degrees each way.
constexpr int kDirectionSteps = 2;
constexpr double kDirectionStep = 4.0;
// Shorter streaks are not worth undoing: features survive them.
constexpr double kMinStreakFound = 4.0;
// Noise-to-signal power assumed by the deconvolution: larger keeps noise down, smaller
// restores more.
constexpr float kNoiseToSignal = 0.01f;

cv::Mat streak_kernel(cv::Point2f streak) {
  const float length = std::hypot(streak.x, streak.y);
  const int size = static_cast<int>(std::ceil(length)) | 1;
  cv::Mat kernel(size, size, CV_32F, cv::Scalar(0));
  const cv::Point2f c(0.5f * (size - 1), 0.5f * (size - 1));
  const cv::Point2f half = streak * 0.5f;
  cv::line(kernel, c - half, c + half, cv::Scalar(1.0), 1, cv::LINE_AA);
  kernel /= cv::sum(kernel)[0];
  return kernel;
}

struct Dip {
  double lag = 0;    // sub-pixel
  double depth = 0;  // share of the value at lag 0, positive
};

// Autocorrelation of the derivative along `angle` (radians) over a square in the middle of
// `gray`: a streak of length L turns the derivative into the difference of two copies of the
// picture's own, L apart, so it dips at lag L.
Dip dip_along(const cv::Mat& gray, double angle) {
  const int side = std::min(kMaxSide, std::min(gray.cols, gray.rows) * 2 / 3);
  const int rows = side / 2, lags = kMaxStreak + 2, span = side - 1 - lags;
  const double c = std::cos(angle), s = std::sin(angle);
  // Output column u steps one pixel along the direction, row v two pixels across it.
  const double u0 = -0.5 * side, v0 = -0.5 * rows;
  const double cx = 0.5 * gray.cols, cy = 0.5 * gray.rows;
  const cv::Matx23d to_gray(c, -2 * s, cx + c * u0 - 2 * s * v0,  //
                            s, 2 * c, cy + s * u0 + 2 * c * v0);
  cv::Mat turned;
  cv::warpAffine(gray, turned, to_gray, cv::Size(side, rows),
                 cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REFLECT);
  // Integer sums: exact, and the loop vectorises.
  std::vector<long long> r(static_cast<std::size_t>(lags), 0);
  std::vector<std::int32_t> d(static_cast<std::size_t>(side - 1));
  for (int y = 0; y < rows; ++y) {
    const auto* row = turned.ptr<std::uint8_t>(y);
    for (int x = 0; x + 1 < side; ++x) d[static_cast<std::size_t>(x)] = row[x + 1] - row[x];
    for (int lag = 0; lag < lags; ++lag) {
      const std::int32_t* a = d.data();
      const std::int32_t* b = d.data() + lag;
      std::int32_t sum = 0;
      for (int x = 0; x < span; ++x) sum += a[x] * b[x];
      r[static_cast<std::size_t>(lag)] += sum;
    }
  }
  Dip out;
  if (r[0] <= 0) return out;
  const auto at = [&](int lag) { return static_cast<double>(r[static_cast<std::size_t>(lag)]); };
  int best = -1;
  for (int lag = 3; lag <= kMaxStreak; ++lag) {
    if (at(lag) < at(lag - 1) && at(lag) <= at(lag + 1) && (best < 0 || at(lag) < at(best))) {
      best = lag;
    }
  }
  if (best < 0) return out;
  const double curve = at(best - 1) - 2 * at(best) + at(best + 1);
  const double shift = curve > 0 ? 0.5 * (at(best - 1) - at(best + 1)) / curve : 0.0;
  out.lag = best + std::clamp(shift, -0.5, 0.5);
  out.depth = -at(best) / at(0);
  return out;
}

}  // namespace

void smear(cv::Mat& image, cv::Point2f streak) {
  if (std::hypot(streak.x, streak.y) < 1.0f) return;
  cv::filter2D(image, image, -1, streak_kernel(streak), cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
}

cv::Point2f estimate_streak(const cv::Mat& gray) {
  const cv::Point2f out;
  if (std::min(gray.cols, gray.rows) * 2 / 3 < 4 * kMaxStreak) return out;
  // Direction: a streak wipes out the gradients along it, so the structure tensor's weaker
  // axis points along the streak. Half size is plenty for the direction.
  cv::Mat half, gx, gy;
  cv::pyrDown(gray, half);
  cv::Sobel(half, gx, CV_32F, 1, 0, 3);
  cv::Sobel(half, gy, CV_32F, 0, 1, 3);
  const double jxx = gx.dot(gx), jyy = gy.dot(gy), jxy = gx.dot(gy);
  const double spread = std::sqrt(0.25 * (jxx - jyy) * (jxx - jyy) + jxy * jxy);
  const double strong = 0.5 * (jxx + jyy) + spread, weak = 0.5 * (jxx + jyy) - spread;
  if (strong <= 0 || weak > kMaxAxisRatio * strong) return out;
  const double axis = 0.5 * std::atan2(2 * jxy, jxx - jyy) + 0.5 * CV_PI;
  // The texture's own grain pulls that axis off a little: the deepest dip near it decides,
  // between the directions tried by a parabola through the depths about the deepest.
  std::vector<Dip> dips;
  std::vector<double> offsets;
  for (int k = -kDirectionSteps; k <= kDirectionSteps; ++k) {
    offsets.push_back(k * kDirectionStep);
    dips.push_back(dip_along(gray, axis + offsets.back() * CV_PI / 180.0));
  }
  const auto deepest = [&] {
    return static_cast<std::size_t>(
        std::max_element(dips.begin(), dips.end(),
                         [](const Dip& a, const Dip& b) { return a.depth < b.depth; }) -
        dips.begin());
  };
  std::size_t i = deepest();
  // Deepest at the end of the range: one step further out each way it may lie.
  if (i == 0 || i + 1 == dips.size()) {
    const double further =
        i == 0 ? offsets.front() - kDirectionStep : offsets.back() + kDirectionStep;
    const Dip d = dip_along(gray, axis + further * CV_PI / 180.0);
    if (i == 0) {
      offsets.insert(offsets.begin(), further), dips.insert(dips.begin(), d);
    } else {
      offsets.push_back(further), dips.push_back(d);
    }
    i = deepest();
  }
  const Dip best = dips[i];
  double offset = offsets[i];
  if (i > 0 && i + 1 < dips.size()) {
    const double a = dips[i - 1].depth, b = best.depth, c = dips[i + 1].depth;
    const double curve = a - 2 * b + c;
    if (curve < 0) offset += std::clamp(0.5 * (a - c) / curve, -0.5, 0.5) * kDirectionStep;
  }
  const double best_angle = axis + offset * CV_PI / 180.0;
  if (best.depth < kMinDip) return out;
  const double length = best.lag - kDipPastStreak;
  if (length < kMinStreakFound) return out;
  return {static_cast<float>(length * std::cos(best_angle)),
          static_cast<float>(length * std::sin(best_angle))};
}

cv::Mat sharpen(const cv::Mat& gray, cv::Point2f streak) {
  const float length = std::hypot(streak.x, streak.y);
  if (length < 1.0f) return gray.clone();
  // Mirrored margins keep the transform's wrap-around from ringing at the frame's edges.
  const int pad = static_cast<int>(std::ceil(length)) + 2;
  const cv::Size size(cv::getOptimalDFTSize(gray.cols + 2 * pad),
                      cv::getOptimalDFTSize(gray.rows + 2 * pad));
  cv::Mat padded, image;
  cv::copyMakeBorder(gray, padded, pad, size.height - gray.rows - pad, pad,
                     size.width - gray.cols - pad, cv::BORDER_REFLECT);
  padded.convertTo(image, CV_32F);
  // The streak's kernel centred on the origin, wrapping round, so undoing it moves nothing.
  const cv::Mat kernel = streak_kernel(streak);
  cv::Mat psf(size, CV_32F, cv::Scalar(0));
  const int half = kernel.rows / 2;
  for (int y = 0; y < kernel.rows; ++y) {
    for (int x = 0; x < kernel.cols; ++x) {
      psf.at<float>((y - half + size.height) % size.height, (x - half + size.width) % size.width) =
          kernel.at<float>(y, x);
    }
  }
  cv::Mat spectrum, response;
  cv::dft(image, spectrum, cv::DFT_COMPLEX_OUTPUT);
  cv::dft(psf, response, cv::DFT_COMPLEX_OUTPUT);
  // Wiener filter: conj(H) / (|H|^2 + k).
  for (int y = 0; y < size.height; ++y) {
    auto* g = spectrum.ptr<std::complex<float>>(y);
    const auto* h = response.ptr<std::complex<float>>(y);
    for (int x = 0; x < size.width; ++x)
      g[x] *= std::conj(h[x]) / (std::norm(h[x]) + kNoiseToSignal);
  }
  cv::dft(spectrum, image, cv::DFT_INVERSE | cv::DFT_SCALE | cv::DFT_REAL_OUTPUT);
  cv::Mat out;
  image(cv::Rect(pad, pad, gray.cols, gray.rows)).convertTo(out, CV_8U);
  return out;
}

}  // namespace engine::cvx
