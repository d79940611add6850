#include "engine/ar/opencv/shift_search.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/ar/opencv/motion_blur.h"
#include "engine/ar/opencv/plane_geometry.h"

namespace engine::cvx {
namespace {

// A picture too small to be told from its surroundings on the level asked for is searched on a
// finer one.
constexpr double kMinPictureSide = 24.0;  // pixels of the level searched
// Least part of the picture (pixels of the level searched, each way) compared at any shift.
constexpr int kMinCompared = 10;
// Agreement (normalised correlation) below which no shift is trusted.
constexpr double kMinAgreement = 0.3;

// Sub-pixel place of a peak from its neighbours along one axis.
double refined(double before, double at, double after) {
  const double curve = before - 2 * at + after;
  return curve < 0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
}

}  // namespace

std::optional<cv::Point2f> search_shift(const ReferenceModel& model, const cv::Matx33d& h,
                                        const FrameView& frame, float radius, cv::Point2f streak,
                                        int coarsest_level) {
  if (model.pyramid.empty() || frame.levels.empty()) return std::nullopt;
  const Quad quad = project_corners(h, model.size);
  if (!plausible(quad, frame.size(), 64.0)) return std::nullopt;
  double shortest = 1e30;
  for (int i = 0; i < 4; ++i) shortest = std::min(shortest, cv::norm(quad[(i + 1) % 4] - quad[i]));
  int level = std::min(coarsest_level, static_cast<int>(frame.levels.size()) - 1);
  while (level > 0 && shortest / (1 << level) < kMinPictureSide) --level;
  const double down = 1.0 / (1 << level);
  const cv::Mat& image = frame.levels[static_cast<std::size_t>(level)];
  const int reach = std::max(1, static_cast<int>(std::ceil(radius * down)));

  // The part of the picture compared: what lies in the frame at every shift searched.
  std::vector<cv::Point> poly;
  for (const auto& p : quad) poly.emplace_back(cvRound(p.x * down), cvRound(p.y * down));
  const cv::Rect inner(reach, reach, image.cols - 2 * reach, image.rows - 2 * reach);
  const cv::Rect part = cv::boundingRect(poly) & inner;
  if (part.width < kMinCompared || part.height < kMinCompared) return std::nullopt;

  const double scale = std::sqrt(std::abs(quad_area(quad)) / model.size.area());
  const int ref_level = model.level_for(scale);
  const double up = static_cast<double>(1 << ref_level);
  const cv::Matx33d to_part =
      translation(-part.x, -part.y) * scale_matrix(down, down) * h * scale_matrix(up, up);
  cv::Mat templ =
      frame.drawn(model.pyramid[static_cast<std::size_t>(ref_level)], to_part, part.size()).clone();
  cv::Mat mask(part.size(), CV_8U, cv::Scalar(0));
  for (auto& p : poly) p -= part.tl();
  cv::fillConvexPoly(mask, poly, 255);
  // Smeared as the frame is, from a drawing whose surroundings are the picture's own mean, so
  // the smear carries no dark rim in from outside the picture.
  templ.setTo(cv::mean(templ, mask), ~mask);
  smear(templ, streak * static_cast<float>(down));
  if (cv::countNonZero(mask) < kMinCompared * kMinCompared) return std::nullopt;

  const cv::Rect around(part.x - reach, part.y - reach, part.width + 2 * reach,
                        part.height + 2 * reach);
  cv::Mat agreement;
  cv::matchTemplate(image(around), templ, agreement, cv::TM_CCOEFF_NORMED, mask);
  // Masked agreement is undefined where the frame is flat under the mask.
  cv::patchNaNs(agreement, -1.0);
  double best = 0;
  cv::Point at;
  cv::minMaxLoc(agreement, nullptr, &best, nullptr, &at);
  if (best < kMinAgreement) return std::nullopt;
  const auto value = [&](int x, int y) { return static_cast<double>(agreement.at<float>(y, x)); };
  double dx = 0, dy = 0;
  if (at.x > 0 && at.x + 1 < agreement.cols)
    dx = refined(value(at.x - 1, at.y), best, value(at.x + 1, at.y));
  if (at.y > 0 && at.y + 1 < agreement.rows)
    dy = refined(value(at.x, at.y - 1), best, value(at.x, at.y + 1));
  return cv::Point2f(static_cast<float>((at.x + dx - reach) / down),
                     static_cast<float>((at.y + dy - reach) / down));
}

}  // namespace engine::cvx
