#include "engine/ar/opencv/brightness_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace engine::cvx {
namespace {

// Samples are the means of square blocks at least kStep pixels wide, so a guess a few pixels off
// still pairs like with like; a large picture is sampled more sparsely, to about kSamples, and
// the starting fits are judged on a share of them.
constexpr int kStep = 4;
constexpr double kSamples = 600.0;
constexpr std::size_t kJudged = 150;
constexpr int kTrials = 40;
constexpr int kReweightings = 4;
constexpr double kTukey = 4.685;
constexpr double kMinDrawnSpread = 2.0;
constexpr double kMinGain = 0.2, kMaxGain = 5.0;
// A block whose reference texture (grey spread) is at least kTexturedBlock but shows in the
// frame with less than kBlankShare of it is taken for covered.
constexpr double kTexturedBlock = 6.0;
constexpr double kBlankShare = 0.2;

struct Pair {
  double drawn, seen;
};

struct Block {
  int drawn = 0, seen = 0, inside = 0, drawn_sq = 0, seen_sq = 0;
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
  if (drawn.type() != CV_8U || frame.type() != CV_8U || mask.type() != CV_8U) return fit;
  const int step = std::max(kStep, static_cast<int>(std::sqrt(drawn.total() / kSamples)));
  const int cols = drawn.cols / step, rows = drawn.rows / step;
  // Block sums a row of blocks at a time: the rows are first added up per column, all three
  // images in the same pass (a loop the compiler turns into vector code), then per block.
  const auto width = static_cast<std::size_t>(std::max(0, cols * step));
  std::vector<int> col_drawn(width), col_seen(width), col_inside(width), col_drawn_sq(width),
      col_seen_sq(width);
  std::vector<Block> blocks(static_cast<std::size_t>(std::max(0, cols)));
  const double area = static_cast<double>(step) * step;
  std::vector<Pair> pairs, blank;
  for (int by = 0; by < rows; ++by) {
    for (auto* c : {&col_drawn, &col_seen, &col_inside, &col_drawn_sq, &col_seen_sq}) {
      std::fill(c->begin(), c->end(), 0);
    }
    for (int y = by * step; y < (by + 1) * step; ++y) {
      const std::uint8_t* d = drawn.ptr<std::uint8_t>(y);
      const std::uint8_t* f = frame.ptr<std::uint8_t>(y);
      const std::uint8_t* m = mask.ptr<std::uint8_t>(y);
      for (std::size_t x = 0; x < width; ++x) {
        const int dv = d[x], fv = f[x];
        col_drawn[x] += dv, col_seen[x] += fv, col_inside[x] += m[x] != 0;
        col_drawn_sq[x] += dv * dv, col_seen_sq[x] += fv * fv;
      }
    }
    for (std::size_t bx = 0, x = 0; bx < blocks.size(); ++bx) {
      Block& b = blocks[bx];
      b = Block{};
      for (const std::size_t end = x + static_cast<std::size_t>(step); x < end; ++x) {
        b.drawn += col_drawn[x], b.seen += col_seen[x], b.inside += col_inside[x];
        b.drawn_sq += col_drawn_sq[x], b.seen_sq += col_seen_sq[x];
      }
    }
    for (const Block& b : blocks) {
      // Only blocks wholly inside the picture: its outline against the backdrop is no evidence.
      if (b.inside < step * step) continue;
      const Pair p{b.drawn / area, b.seen / area};
      const double drawn_spread = std::sqrt(std::max(0.0, b.drawn_sq / area - p.drawn * p.drawn));
      const double seen_spread = std::sqrt(std::max(0.0, b.seen_sq / area - p.seen * p.seen));
      // A block that shows none of the texture the reference has there is covered (or blown
      // out): whatever its grey, it says nothing of how the picture's greys map.
      const bool shows_nothing =
          drawn_spread >= kTexturedBlock && seen_spread < kBlankShare * drawn_spread;
      (shows_nothing ? blank : pairs).push_back(p);
    }
  }
  // Unless that leaves too little: a frame blurred beyond its texture still has its greys.
  if (pairs.size() < std::max<std::size_t>(8, blank.size() / 2)) {
    pairs.insert(pairs.end(), blank.begin(), blank.end());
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
