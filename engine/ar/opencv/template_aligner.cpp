#include "engine/ar/opencv/template_aligner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "engine/ar/opencv/brightness_fit.h"
#include "engine/ar/opencv/motion_blur.h"
#include "engine/ar/opencv/plane_geometry.h"

namespace engine::cvx {
namespace {

constexpr int kWindow = 15;
constexpr int kSearchMargin = 24;
constexpr float kForwardBackwardPixels = 0.7f;
constexpr float kForwardBackwardPerStreak = 0.1f;
constexpr double kFitPixels = 2.0;
// Points followed first, and at most in all when many of the first disagree.
constexpr std::size_t kFirstBatch = 48;
constexpr std::size_t kMaxPoints = 192;
constexpr double kSettledShare = 0.5;
constexpr float kMinStreak = 2.0f;
// Brightness fits this close to each other would follow the same points.
constexpr double kSameGain = 0.1;
constexpr double kSameGrey = 6.0;
// Agreement is judged on a kCells x kCells grid over the thumbnail, from the better
// kKeptCellShare of the cells with texture (at least kMinCells of them).
constexpr int kCells = 4;
constexpr double kKeptCellShare = 0.5;
constexpr std::size_t kMinCells = 4;
// Grey-level spread below which a thumbnail cell is plain.
constexpr double kPlainCell = 4.0;

// Mean and standard deviation of two 8-bit images of the same size over the mask's non-zero
// pixels, in one pass; as cv::meanStdDev gives them, from exact sums.
struct MaskedStats {
  double mean_a = 0, spread_a = 0, mean_b = 0, spread_b = 0;
};

MaskedStats masked_stats(const cv::Mat& a, const cv::Mat& b, const cv::Mat& mask) {
  std::uint64_t n = 0, sa = 0, qa = 0, sb = 0, qb = 0;
  for (int y = 0; y < mask.rows; ++y) {
    const std::uint8_t* pa = a.ptr<std::uint8_t>(y);
    const std::uint8_t* pb = b.ptr<std::uint8_t>(y);
    const std::uint8_t* pm = mask.ptr<std::uint8_t>(y);
    // A row's sums fit 32 bits for any row a frame can have.
    std::uint32_t rn = 0, ra = 0, rqa = 0, rb = 0, rqb = 0;
    for (int x = 0; x < mask.cols; ++x) {
      const std::uint32_t in = pm[x] != 0 ? 1u : 0u;
      const std::uint32_t va = in * pa[x], vb = in * pb[x];
      rn += in, ra += va, rqa += va * va, rb += vb, rqb += vb * vb;
    }
    n += rn, sa += ra, qa += rqa, sb += rb, qb += rqb;
  }
  MaskedStats out;
  if (n == 0) return out;
  const double scale = 1.0 / static_cast<double>(n);
  out.mean_a = static_cast<double>(sa) * scale;
  out.mean_b = static_cast<double>(sb) * scale;
  out.spread_a =
      std::sqrt(std::max(static_cast<double>(qa) * scale - out.mean_a * out.mean_a, 0.0));
  out.spread_b =
      std::sqrt(std::max(static_cast<double>(qb) * scale - out.mean_b * out.mean_b, 0.0));
  return out;
}

}  // namespace

AlignResult align_to_reference(const ReferenceModel& model, const cv::Matx33d& guess,
                               const FrameView& frame, int min_inliers, int flow_levels,
                               cv::Point2f streak, const BrightnessFit* lighting) {
  AlignResult result;
  const Quad quad = project_corners(guess, model.size);
  if (!plausible(quad, frame.size(), 64.0)) return result;
  std::vector<cv::Point2f> poly(quad.begin(), quad.end());
  cv::Rect box = cv::boundingRect(poly);
  box.x -= kSearchMargin, box.y -= kSearchMargin;
  box.width += 2 * kSearchMargin, box.height += 2 * kSearchMargin;
  box &= cv::Rect(cv::Point(0, 0), frame.size());
  if (box.width < 2 * kWindow || box.height < 2 * kWindow) return result;

  const double scale =
      std::sqrt(std::abs(quad_area(quad)) / (static_cast<double>(model.size.area())));
  const int level = model.level_for(scale);
  const double up = static_cast<double>(1 << level);
  const cv::Matx33d to_box = translation(-box.x, -box.y) * guess * scale_matrix(up, up);

  cv::Mat templ = frame.drawn(model.pyramid[static_cast<std::size_t>(level)], to_box, box.size());
  cv::Mat mask(box.size(), CV_8U, cv::Scalar(0));
  std::vector<cv::Point> local_poly;
  std::vector<cv::Point2f> local_polyf;
  for (const auto& p : quad) {
    local_polyf.push_back(p - cv::Point2f(static_cast<float>(box.x), static_cast<float>(box.y)));
    local_poly.emplace_back(cvRound(local_polyf.back().x), cvRound(local_polyf.back().y));
  }
  cv::fillConvexPoly(mask, local_poly, 255);
  if (std::hypot(streak.x, streak.y) >= kMinStreak) {
    templ = templ.clone();  // the drawing is shared with the frame's other alignments
    smear(templ, streak);
  }
  const cv::Mat roi = frame.gray(box);
  // The picture's statistics need only the part of the box the picture covers.
  const cv::Rect bounds = cv::boundingRect(local_poly) & cv::Rect(cv::Point(0, 0), box.size());
  if (bounds.empty()) return result;
  const MaskedStats stats = masked_stats(templ(bounds), roi(bounds), mask(bounds));
  const double tm = stats.mean_a, ts = stats.spread_a, fm = stats.mean_b, fs = stats.spread_b;
  if (ts < 2.0 || fs < 2.0) return result;
  std::vector<cv::Point2f> ref_pts, from;
  const float margin = 0.5f * kWindow + 1.0f;
  for (const auto& r : model.refine_points[static_cast<std::size_t>(level)]) {
    const cv::Point2f p =
        apply(guess, r) - cv::Point2f(static_cast<float>(box.x), static_cast<float>(box.y));
    if (p.x < margin || p.y < margin || p.x > box.width - margin || p.y > box.height - margin) {
      continue;
    }
    if (cv::pointPolygonTest(local_polyf, p, true) < margin) continue;
    ref_pts.push_back(r);
    from.push_back(p);
    if (from.size() >= kMaxPoints) break;
  }
  const std::size_t needed = static_cast<std::size_t>(std::max(8, min_inliers));
  if (from.size() < needed) return result;

  std::vector<cv::Mat> pyr_t;
  const cv::Size win(kWindow, kWindow);
  const std::vector<cv::Mat> pyr_f = frame.flow_pyramid(box, win, flow_levels);
  // Smeared texture is followed less sharply both ways; the fit below still rejects outliers.
  const float round_trip =
      std::max(kForwardBackwardPixels, kForwardBackwardPerStreak * std::hypot(streak.x, streak.y));
  std::vector<cv::Point2f> good_ref, good_frame;
  const cv::Point2f offset(static_cast<float>(box.x), static_cast<float>(box.y));
  const auto follow = [&](std::size_t first, std::size_t last) {
    // A point settled to a thirtieth of a pixel on each level is as good as the fit can use
    // (it rejects beyond two pixels); iterating further costs more than it moves the pose.
    const cv::TermCriteria stop(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 8, 0.03);
    const std::vector<cv::Point2f> start(from.begin() + static_cast<std::ptrdiff_t>(first),
                                         from.begin() + static_cast<std::ptrdiff_t>(last));
    std::vector<cv::Point2f> to, arrived, back;
    std::vector<unsigned char> st_fwd, st_back;
    // No error measure is asked for: the round trip below judges each point.
    cv::calcOpticalFlowPyrLK(pyr_t, pyr_f, start, to, st_fwd, cv::noArray(), win, flow_levels,
                             stop);
    // Only the points that arrived are followed back: each point is followed on its own.
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < start.size(); ++i) {
      if (st_fwd[i]) which.push_back(i), arrived.push_back(to[i]);
    }
    if (arrived.empty()) return;
    cv::calcOpticalFlowPyrLK(pyr_f, pyr_t, arrived, back, st_back, cv::noArray(), win, flow_levels,
                             stop);
    for (std::size_t k = 0; k < which.size(); ++k) {
      const std::size_t i = which[k];
      if (!st_back[k]) continue;
      const cv::Point2f d = back[k] - start[i];
      if (d.x * d.x + d.y * d.y > round_trip * round_trip) continue;
      good_ref.push_back(ref_pts[first + i]);
      good_frame.push_back(to[i] + offset);
    }
  };
  // The drawn reference is given the frame's brightness and contrast inside the picture, so
  // the flow's constant-brightness assumption holds under lighting changes. Most frames are
  // settled by the first batch of points; when many of them fail to follow, part of the
  // picture is likely covered or washed out, and the rest of the points, spread over the whole
  // picture, give the uncovered part enough to hold the fit on its own.
  const cv::Mat outside = ~mask;
  cv::Mat templ_n;  // kept across the tries, which all fill it at the same size
  const auto follow_with = [&](double gain, double shift) {
    templ.convertTo(templ_n, CV_8U, gain, shift);
    templ_n.setTo(cv::Scalar(fm), outside);
    cv::buildOpticalFlowPyramid(templ_n, pyr_t, win, flow_levels);
    good_ref.clear();
    good_frame.clear();
    const std::size_t first = std::min(from.size(), kFirstBatch);
    follow(0, first);
    if (from.size() > first &&
        static_cast<double>(good_ref.size()) < kSettledShare * static_cast<double>(first)) {
      follow(first, from.size());
    }
  };
  // The drawn reference is given the frame's brightness by the first of these that holds the
  // fit: a robust fit, so a cover over part of the picture does not set it for the rest; the
  // last frame's, since light changes little from one frame to the next, for when a cover over
  // a calm part passes for a change of light; and the plain fit of the whole picture's spread,
  // which a guess far off cannot mislead (the robust fit pairs pixels where the guess puts
  // them).
  std::vector<BrightnessFit> tries;
  const auto add_try = [&](const BrightnessFit& b) {
    if (!b.ok) return;
    for (const BrightnessFit& t : tries) {
      if (std::abs(b.gain / t.gain - 1.0) <= kSameGain &&
          std::abs((b.gain - t.gain) * tm + b.offset - t.offset) <= kSameGrey) {
        return;  // would follow the same points
      }
    }
    tries.push_back(b);
  };
  add_try(fit_brightness(templ, roi, mask));
  if (lighting) add_try(*lighting);
  const double plain_gain = fs / ts;
  add_try({true, plain_gain, fm - plain_gain * tm});
  for (const BrightnessFit& b : tries) {
    follow_with(b.gain, b.offset);
    if (good_ref.size() < needed) continue;
    std::vector<unsigned char> inlier_mask;
    cv::Mat h =
        cv::findHomography(good_ref, good_frame, cv::RANSAC, kFitPixels, inlier_mask, 500, 0.995);
    if (h.empty()) continue;
    const int inliers = static_cast<int>(std::count(inlier_mask.begin(), inlier_mask.end(), 1));
    if (inliers <= result.inliers) continue;
    result.inliers = inliers;
    result.h = cv::Matx33d(h);
    result.lighting = b;
    if (inliers >= min_inliers) break;
  }
  if (result.inliers < min_inliers) return result;
  if (!plausible(project_corners(result.h, model.size), frame.size(), 64.0)) return result;
  result.correlation = correlation(model, result.h, frame);
  result.ok = true;
  return result;
}

double correlation(const ReferenceModel& model, const cv::Matx33d& h, const FrameView& frame) {
  const Quad quad = project_corners(h, model.size);
  const double scale = std::sqrt(std::abs(quad_area(quad)) / model.size.area());
  // Frame pixels per thumbnail pixel decide which frame reduction to sample from, so the
  // rectified copy is not aliased.
  const double per_thumb = scale / model.thumbnail_scale;
  int level = per_thumb <= 1.0 ? 0 : static_cast<int>(std::floor(std::log2(per_thumb)));
  level = std::clamp(level, 0, static_cast<int>(frame.levels.size()) - 1);
  const double down = 1.0 / static_cast<double>(1 << level);
  const cv::Matx33d thumb_to_frame =
      scale_matrix(down, down) * h *
      scale_matrix(1.0 / model.thumbnail_scale, 1.0 / model.thumbnail_scale);
  const cv::Mat& src = frame.levels[static_cast<std::size_t>(level)];
  cv::Mat rect, valid;
  cv::warpPerspective(src, rect, thumb_to_frame, model.thumbnail.size(),
                      cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, 0);
  const cv::Rect2f inside(1.0f, 1.0f, frame.gray.cols - 2.0f, frame.gray.rows - 2.0f);
  if (std::all_of(quad.begin(), quad.end(),
                  [&](const cv::Point2f& p) { return inside.contains(p); })) {
    valid = cv::Mat(model.thumbnail.size(), CV_8U, cv::Scalar(255));  // the usual case: all seen
  } else {
    cv::warpPerspective(cv::Mat(src.size(), CV_8U, cv::Scalar(255)), valid, thumb_to_frame,
                        model.thumbnail.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP,
                        cv::BORDER_CONSTANT, 0);
    cv::erode(valid, valid, cv::Mat());
  }
  const int count = cv::countNonZero(valid);
  if (count < 0.25 * model.thumbnail.total()) return 0.0;
  cv::Mat rf;
  rect.convertTo(rf, CV_32F);
  cv::GaussianBlur(rf, rf, cv::Size(3, 3), 0.8);
  // Per cell of a grid, so a part of the picture hidden behind something (a hand, a glare)
  // disagrees on its own cells only; the better-agreeing share of the textured cells decides.
  std::vector<double> cells;
  for (int cy = 0; cy < kCells; ++cy) {
    for (int cx = 0; cx < kCells; ++cx) {
      const cv::Rect cell(cx * rf.cols / kCells, cy * rf.rows / kCells, rf.cols / kCells,
                          rf.rows / kCells);
      // One pass over the cell's seen pixels for both images' sums and their cross sum.
      double n = 0, sa = 0, saa = 0, sb = 0, sbb = 0, sab = 0;
      for (int y = cell.y; y < cell.y + cell.height; ++y) {
        const float* a = rf.ptr<float>(y);
        const float* b = model.thumbnail.ptr<float>(y);
        const std::uint8_t* v = valid.ptr<std::uint8_t>(y);
        for (int x = cell.x; x < cell.x + cell.width; ++x) {
          if (!v[x]) continue;
          const double av = a[x], bv = b[x];
          n += 1, sa += av, saa += av * av, sb += bv, sbb += bv * bv, sab += av * bv;
        }
      }
      if (n < cell.area() / 2) continue;
      const double am = sa / n, bm = sb / n;
      const double bs = std::sqrt(std::max(sbb / n - bm * bm, 0.0));
      if (bs < kPlainCell) continue;  // nothing there to agree on
      const double as = std::sqrt(std::max(saa / n - am * am, 0.0));
      cells.push_back(as < 1e-3 ? 0.0 : (sab / n - am * bm) / (as * bs));
    }
  }
  if (cells.size() < kMinCells) return 0.0;
  std::sort(cells.begin(), cells.end(), std::greater<>());
  const auto kept = static_cast<std::size_t>(std::ceil(kKeptCellShare * cells.size()));
  double sum = 0;
  for (std::size_t i = 0; i < kept; ++i) sum += cells[i];
  return sum / static_cast<double>(kept);
}

}  // namespace engine::cvx
