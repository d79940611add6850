#include "engine/ar/opencv/brightness_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace engine::cvx {
namespace {

// Samples are taken on a grid at least kStep pixels apart, from copies averaged over the same
// distance, so a guess a few pixels off still pairs like with like; a large picture is sampled
// more sparsely, to about kSamples, and the starting fits are judged on a share of them.
constexpr int kStep = 4;
constexpr double kSamples = 600.0;
constexpr std::size_t kJudged = 150;
constexpr int kTrials = 40;
constexpr int kReweightings = 4;
constexpr double kTukey = 4.685;
constexpr double kMinDrawnSpread = 2.0;
constexpr double kMinGain = 0.2, kMaxGain = 5.0;

struct Pair {
  double drawn, seen;
};

double median_abs(std::vector<double>& r) {
  if (r.empty()) return 0.0;
  auto mid = r.begin() + static_cast<std::ptrdiff_t>(r.size() / 2);
  std::nth_element(r.begin(), mid, r.end());
  return *mid;
}

// Median distance of the reference's grey from slope * frame grey + offset.
double median_residual(const std::vector<Pair>& pairs, double slope, double offset,
                       std::vector<double>& scratch) {
  scratch.clear();
  for (const Pair& p : pairs) scratch.push_back(std::abs(p.drawn - slope * p.seen - offset));
  return median_abs(scratch);
}

}  // namespace

BrightnessFit fit_brightness(const cv::Mat& drawn, const cv::Mat& frame, const cv::Mat& mask) {
  BrightnessFit fit;
  if (drawn.empty() || drawn.size() != frame.size() || drawn.size() != mask.size()) return fit;
  const double step = std::max<double>(kStep, std::sqrt(drawn.total() / kSamples));
  const cv::Size coarse(std::max(1, static_cast<int>(drawn.cols / step)),
                        std::max(1, static_cast<int>(drawn.rows / step)));
  // The three are reduced in one pass as channels of one image: the area weights are worked
  // out once instead of three times, and each channel comes out as it would on its own.
  const cv::Mat planes[] = {drawn, frame, mask};
  cv::Mat joined, reduced;
  cv::merge(planes, 3, joined);
  cv::resize(joined, reduced, coarse, 0, 0, cv::INTER_AREA);
  std::vector<Pair> pairs;
  for (int y = 0; y < coarse.height; ++y) {
    const cv::Vec3b* row = reduced.ptr<cv::Vec3b>(y);
    for (int x = 0; x < coarse.width; ++x) {
      // Only cells wholly inside the picture: its outline against the backdrop is no evidence.
      if (row[x][2] < 255) continue;
      pairs.push_back({static_cast<double>(row[x][0]), static_cast<double>(row[x][1])});
    }
  }
  if (pairs.size() < 8) return fit;
  // The reference's grey is fitted as a function of the frame's, not the other way round: a
  // plain cover (a hand, a sheet, a glare) shows one grey over much varied reference, which
  // no such function follows, so it counts against the fit instead of offering a flat one.
  const auto spread_of = [&](double Pair::*v) {
    double mean = 0, sq = 0;
    for (const Pair& p : pairs) mean += p.*v;
    mean /= static_cast<double>(pairs.size());
    for (const Pair& p : pairs) sq += (p.*v - mean) * (p.*v - mean);
    return std::sqrt(sq / static_cast<double>(pairs.size()));
  };
  const double seen_spread = spread_of(&Pair::seen);
  if (spread_of(&Pair::drawn) < kMinDrawnSpread || seen_spread < kMinDrawnSpread) return fit;

  // A least-median start from pairs of samples far apart in the frame's grey, drawn in a fixed
  // order so the same frame always gives the same fit; then reweighted least squares with
  // Tukey's weights, which give the disagreeing samples none at all.
  std::vector<double> scratch;
  scratch.reserve(pairs.size());
  std::vector<Pair> judged;
  const std::size_t stride = std::max<std::size_t>(1, pairs.size() / kJudged);
  for (std::size_t i = 0; i < pairs.size(); i += stride) judged.push_back(pairs[i]);
  double best_slope = 1.0, best_offset = 0.0, best = -1.0;
  cv::RNG rng(0x5eed);
  for (int t = 0; t < kTrials; ++t) {
    const Pair& a = pairs[static_cast<std::size_t>(rng.uniform(0, static_cast<int>(pairs.size())))];
    const Pair& b = pairs[static_cast<std::size_t>(rng.uniform(0, static_cast<int>(pairs.size())))];
    if (std::abs(a.seen - b.seen) < 0.5 * seen_spread) continue;
    const double slope = (a.drawn - b.drawn) / (a.seen - b.seen);
    if (slope < 1.0 / kMaxGain || slope > 1.0 / kMinGain) continue;
    const double offset = a.drawn - slope * a.seen;
    const double r = median_residual(judged, slope, offset, scratch);
    if (best < 0 || r < best) best = r, best_slope = slope, best_offset = offset;
  }
  if (best < 0) return fit;
  double slope = best_slope, offset = best_offset;
  for (int it = 0; it < kReweightings; ++it) {
    // Scale from the median residual; a floor keeps a perfect match from rejecting noise.
    const double scale = std::max(2.0, 1.4826 * median_residual(pairs, slope, offset, scratch));
    const double c = kTukey * scale;
    double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Pair& p : pairs) {
      const double u = (p.drawn - slope * p.seen - offset) / c;
      if (std::abs(u) >= 1.0) continue;
      const double w = (1 - u * u) * (1 - u * u);
      sw += w, sx += w * p.seen, sy += w * p.drawn;
      sxx += w * p.seen * p.seen, sxy += w * p.seen * p.drawn;
    }
    const double det = sw * sxx - sx * sx;
    if (sw <= 0 || std::abs(det) < 1e-9) break;
    const double k = (sw * sxy - sx * sy) / det;
    if (k < 1.0 / kMaxGain || k > 1.0 / kMinGain) break;
    slope = k;
    offset = (sy - slope * sx) / sw;
  }
  // drawn = slope * seen + offset, turned round.
  fit.ok = true;
  fit.gain = 1.0 / slope;
  fit.offset = -offset / slope;
  return fit;
}
}  // namespace engine::cvx
